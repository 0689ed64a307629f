#pragma once
// Picture decoding for Image: JPEG (libjpeg, reduced while it decodes), PNG (libpng, a row at a
// time), GIF (giflib, the first frame a row at a time) and, through stb_image, any other format. Each decoder says
// before it starts what it will hold at its peak, and stops early when asked. Included by platform/graphics only.
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace ui::decoding {

// What a decode of a picture's bytes will make and hold, read from its header.
struct Plan {
  int width = 0, height = 0;          // the picture's own size
  int keptWidth = 0, keptHeight = 0;  // what the decode keeps: reduced to cover the pixels asked for
  // The most bytes the decode holds at once: the decoder's own buffers (a progressive JPEG's
  // coefficients, a whole interlaced PNG, stb_image's whole picture) and the picture kept.
  size_t peakBytes = 0;
};

// The smallest size of the aspect of w x h that covers `pixels`, never larger than w x h; a zero
// size keeps w x h.
std::pair<int, int> coverSize(int w, int h, Size pixels);

// w x h RGBA pixels reduced to tw x th (no larger) by averaging the area each pixel covers.
std::vector<uint8_t> reduced(const uint8_t* rgba, int w, int h, int tw, int th);

// False when the header cannot be read.
bool plan(const uint8_t* bytes, size_t size, Size pixels, Plan& out);

// Decodes to plan.keptWidth x plan.keptHeight RGBA pixels. False when the data is broken or a
// stop was asked for.
bool decode(const uint8_t* bytes, size_t size, const Plan& plan, std::vector<uint8_t>& rgba, std::stop_token stop);

}  // namespace ui::decoding
