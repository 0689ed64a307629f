/*
 * Decodes a picture held in memory into 8-bit RGBA, reduced to the smallest size that still covers
 * a requested box, in two steps. plan() picks the format from the leading bytes and reads only the
 * header to fill a Plan with the source size, the kept size and an estimate of peak memory.
 * decode() then runs the same format's decoder with that Plan. JPEG, PNG and GIF rows stream into
 * a Reducer that averages areas, so the full picture is held only where a format needs it whole:
 * interlaced PNG, interlaced GIF frames, multi-scan JPEG coefficients, and other formats, which
 * stb_image decodes at once. Row loops poll the stop token, and JPEG and PNG library errors
 * longjmp back to a setjmp that answers false.
 */
#include "platform/graphics/Decode.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <optional>
#include <tuple>

namespace ui::decoding {

namespace {

// Bytes of a reducer's two rows of sums for a width.
size_t reducerBytes(int width) { return static_cast<size_t>(width) * 4 * sizeof(double) * 3; }
size_t rgbaBytes(int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4; }

// Reduces RGBA rows, given top to bottom, to tw x th by averaging the area each pixel covers.
// Holds the result and two rows of sums, never the whole source.
class Reducer {
 public:
  // Requires 1 <= tw <= w and 1 <= th <= h. Each source pixel then touches at most two target
  // pixels, which is what a Span and the cur_/next_ pair can hold.
  Reducer(int w, int h, int tw, int th)
      : w_(w),
        h_(h),
        tw_(tw),
        th_(th),
        out_(rgbaBytes(tw, th)),
        cur_(static_cast<size_t>(tw) * 4),
        next_(cur_.size()),
        across_(cur_.size()),
        spans_(static_cast<size_t>(w)) {
    // Source column x spans [x*tw, (x+1)*tw) where target column o spans [o*w, (o+1)*w).
    for (int x = 0; x < w; ++x) {
      // Each weight is an overlap divided by w, so the weights landing in one target column add up
      // to 1. Example: w = 3, tw = 2 puts column 0 at 2/3 into target 0, column 1 at 1/3 into each
      // of targets 0 and 1, and column 2 at 2/3 into target 1.
      const int64_t begin = static_cast<int64_t>(x) * tw, end = begin + tw;
      Span& s = spans_[static_cast<size_t>(x)];
      s.first = static_cast<int>(begin / w);
      const int64_t edge = static_cast<int64_t>(s.first + 1) * w;
      s.firstWeight = static_cast<double>(std::min(end, edge) - begin) / w;
      s.secondWeight = end > edge ? static_cast<double>(end - edge) / w : 0;
    }
  }

  void addRow(const uint8_t* px) {
    // Rows past the height are ignored.
    if (row_ >= h_) return;
    // At the same size the row is copied without any averaging.
    if (w_ == tw_ && h_ == th_) {
      std::memcpy(&out_[static_cast<size_t>(row_++) * tw_ * 4], px, static_cast<size_t>(w_) * 4);
      return;
    }
    // across_ holds this row reduced horizontally; it is then split between the open target row
    // cur_ and the one after it, next_.
    std::fill(across_.begin(), across_.end(), 0.0);
    for (int x = 0; x < w_; ++x) {
      const Span& s = spans_[static_cast<size_t>(x)];
      double* a = &across_[static_cast<size_t>(s.first) * 4];
      const uint8_t* p = px + static_cast<size_t>(x) * 4;
      for (int c = 0; c < 4; ++c) a[c] += p[c] * s.firstWeight;
      if (s.secondWeight > 0)
        for (int c = 0; c < 4; ++c) a[4 + c] += p[c] * s.secondWeight;
    }
    // Source row y spans [y*th, (y+1)*th) where target row o spans [o*h, (o+1)*h).
    const int64_t begin = static_cast<int64_t>(row_) * th_, end = begin + th_;
    // Example with h = 3 and th = 2: row 0 adds 2/3 to cur_; row 1 adds 1/3 to cur_ and 1/3 to
    // next_ and emits target row 0; row 2 adds 2/3 and emits target row 1.
    const int64_t edge = static_cast<int64_t>(outRow_ + 1) * h_;
    const double first = static_cast<double>(std::min(end, edge) - begin) / h_;
    for (size_t i = 0; i < cur_.size(); ++i) cur_[i] += across_[i] * first;
    if (end > edge) {
      const double second = static_cast<double>(end - edge) / h_;
      for (size_t i = 0; i < next_.size(); ++i) next_[i] += across_[i] * second;
    }
    ++row_;
    // end reaching edge means the open target row has received all of its source rows.
    if (end >= edge) emitRow();
  }

  bool complete() const { return row_ == h_; }
  std::vector<uint8_t> take() { return std::move(out_); }

 private:
  struct Span {
    int first = 0;
    double firstWeight = 0, secondWeight = 0;
  };

  void emitRow() {
    // Guards against writing past the last target row.
    if (outRow_ < th_) {
      uint8_t* o = &out_[static_cast<size_t>(outRow_) * tw_ * 4];
      // The sums are rounded and clamped because floating error can leave them just outside
      // 0..255.
      for (size_t i = 0; i < cur_.size(); ++i) o[i] = static_cast<uint8_t>(std::clamp(std::lround(cur_[i]), 0L, 255L));
    }
    ++outRow_;
    // The partial sums already gathered for the next target row become the current ones, and a
    // zeroed row takes their place.
    cur_.swap(next_);
    std::fill(next_.begin(), next_.end(), 0.0);
  }

  int w_, h_, tw_, th_;
  int row_ = 0, outRow_ = 0;
  std::vector<uint8_t> out_;
  std::vector<double> cur_, next_, across_;
  std::vector<Span> spans_;
};

// ---- JPEG

struct JpegErrors {
  // mgr must stay the first member: libjpeg hands back a pointer to it, and jpegFails casts that
  // pointer to the whole struct.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

struct JpegProgress {
  // The same first-member rule as above lets jpegLooksForStop cast c->progress to JpegProgress.
  jpeg_progress_mgr mgr;
  const std::stop_token* stop = nullptr;
};

// Takes the place of libjpeg's default error exit, which would end the process, with a jump back
// to the caller's setjmp.
void jpegFails(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1); }
void jpegQuiet(j_common_ptr, int) {}
void jpegSaysNothing(j_common_ptr) {}
// libjpeg calls this progress monitor while it decodes; a stop request is turned into an error, so
// decoding ends through the same jump.
void jpegLooksForStop(j_common_ptr c) {
  auto* p = reinterpret_cast<JpegProgress*>(c->progress);
  if (p->stop && p->stop->stop_requested()) jpegFails(c);
}

// Everything a JPEG decode holds, on the heap: nothing the jump back skips over lives on the stack.
struct JpegJob {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  JpegProgress progress{};
  bool created = false;
  std::vector<uint8_t> row;
  std::optional<Reducer> reducer;
  // The jump may come before jpeg_create_decompress has run, which is why created is checked.
  ~JpegJob() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

// Reads the header and sets the scale: the smallest of 1/8, 1/4, 1/2 and 1 that still covers
// the target, which is the cover of `pixels`, or `pixels` itself when `exact`. Under the job's jump.
void jpegStart(JpegJob& job, const uint8_t* bytes, size_t size, Size pixels, bool exact, Plan& plan) {
  job.info.err = jpeg_std_error(&job.errors.mgr);
  job.errors.mgr.error_exit = jpegFails;
  job.errors.mgr.emit_message = jpegQuiet;
  job.errors.mgr.output_message = jpegSaysNothing;
  jpeg_create_decompress(&job.info);
  job.created = true;
  jpeg_mem_src(&job.info, bytes, static_cast<unsigned long>(size));
  // From here on, any libjpeg error jumps out of jpegStart to the caller's setjmp.
  jpeg_read_header(&job.info, TRUE);
  plan.width = static_cast<int>(job.info.image_width);
  plan.height = static_cast<int>(job.info.image_height);
  auto [tw, th] = exact ? std::pair<int, int>(static_cast<int>(pixels.width), static_cast<int>(pixels.height))
                        : coverSize(plan.width, plan.height, pixels);
  // Starts at 1/8 and halves the denominator while the scaled size, rounded up, falls short of the
  // target on either side. Example: 4000x3000 for a 500x375 target stays at 1/8 (500x375); a
  // target 501 wide gives 1/4.
  unsigned denom = 8;
  auto scaled = [](int side, unsigned d) { return static_cast<int>((static_cast<unsigned>(side) + d - 1) / d); };
  while (denom > 1 && (scaled(plan.width, denom) < tw || scaled(plan.height, denom) < th)) denom /= 2;
  job.info.scale_num = 1;
  job.info.scale_denom = denom;
  // CMYK and YCCK files are read as raw CMYK and converted in decodeJpeg; every other file comes
  // out as four bytes a pixel with the alpha filled in.
  const bool cmyk = job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK;
  job.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_calc_output_dimensions(&job.info);
  const int ow = static_cast<int>(job.info.output_width), oh = static_cast<int>(job.info.output_height);
  // The kept size never exceeds what the scaled decode gives, because the Reducer can only shrink.
  plan.keptWidth = std::min(tw, ow);
  plan.keptHeight = std::min(th, oh);
  // A progressive or multi-scan file is decoded into whole-picture coefficients first.
  size_t coefficients = 0;
  if (job.info.progressive_mode || job.info.comps_in_scan < job.info.num_components) {
    for (int c = 0; c < job.info.num_components; ++c) {
      const jpeg_component_info& comp = job.info.comp_info[c];
      auto roundUp = [](size_t n, size_t m) { return (n + m - 1) / m * m; };
      coefficients += roundUp(comp.width_in_blocks, static_cast<size_t>(comp.h_samp_factor)) *
                      roundUp(comp.height_in_blocks, static_cast<size_t>(comp.v_samp_factor)) * DCTSIZE2 *
                      sizeof(JCOEF);
    }
  }
  // A few rows of blocks per component, their upsampled rows and the row handed out.
  const size_t rows = static_cast<size_t>(ow) * static_cast<size_t>(job.info.num_components) *
                          static_cast<size_t>(job.info.max_v_samp_factor) * DCTSIZE * 3 +
                      static_cast<size_t>(ow) * 4 * 2;
  plan.peakBytes = coefficients + rows + reducerBytes(plan.keptWidth) + rgbaBytes(plan.keptWidth, plan.keptHeight);
}

bool planJpeg(const uint8_t* bytes, size_t size, Size pixels, Plan& plan) {
  auto job = std::make_unique<JpegJob>();
  // job is set before setjmp and not changed after it, so it is still valid after the jump, and
  // its destructor frees libjpeg's state.
  if (setjmp(job->errors.jump)) return false;
  jpegStart(*job, bytes, size, pixels, false, plan);
  return true;
}

bool decodeJpeg(const uint8_t* bytes, size_t size, const Plan& plan, std::vector<uint8_t>& rgba,
                const std::stop_token& stop) {
  auto job = std::make_unique<JpegJob>();
  if (setjmp(job->errors.jump)) return false;
  Plan again;
  // The header is read again with the planned kept size as an exact target, so the scale chosen is
  // one that covers it.
  jpegStart(*job, bytes, size, Size{static_cast<double>(plan.keptWidth), static_cast<double>(plan.keptHeight)}, true,
            again);
  // The stop monitor is installed only here, because jpegStart leaves progress unset.
  job->progress.mgr.progress_monitor = jpegLooksForStop;
  job->progress.stop = &stop;
  job->info.progress = &job->progress.mgr;
  jpeg_start_decompress(&job->info);
  const int ow = static_cast<int>(job->info.output_width), oh = static_cast<int>(job->info.output_height);
  const bool cmyk = job->info.out_color_space == JCS_CMYK;
  job->row.resize(static_cast<size_t>(ow) * 4);
  job->reducer.emplace(ow, oh, again.keptWidth, again.keptHeight);
  while (job->info.output_scanline < job->info.output_height) {
    // Checked on every row as well as in the progress monitor, which runs whenever libjpeg calls
    // it.
    if (stop.stop_requested()) return false;
    JSAMPROW rows[1] = {job->row.data()};
    if (jpeg_read_scanlines(&job->info, rows, 1) != 1) return false;
    if (cmyk) {
      // Adobe's inverted CMYK: each of C, M, Y scaled by K.
      for (int x = 0; x < ow; ++x) {
        uint8_t* p = &job->row[static_cast<size_t>(x) * 4];
        const int k = p[3];
        // Example: C = 200 with K = 128 gives 200 * 128 / 255 = 100.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * k / 255);
        p[3] = 255;
      }
    }
    job->reducer->addRow(job->row.data());
  }
  // Answers false unless the Reducer received every row.
  if (!job->reducer->complete()) return false;
  rgba = job->reducer->take();
  return true;
}

// ---- PNG

struct PngJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t* bytes = nullptr;
  size_t size = 0, at = 0;
  std::vector<uint8_t> rows;  // a row, or the whole picture when it is interlaced
  std::optional<Reducer> reducer;
  ~PngJob() {
    // info is passed only when it was created.
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

// libpng errors longjmp back to decodePng's setjmp; warnings are dropped.
void pngFails(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuiet(png_structp, png_const_charp) {}
void pngReads(png_structp png, png_bytep out, size_t n) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  // Written as the remaining count so the check cannot overflow; a short file raises a libpng
  // error, which jumps out, instead of giving a partial read.
  if (job->size - job->at < n) png_error(png, "truncated");
  std::memcpy(out, job->bytes + job->at, n);
  job->at += n;
}

uint32_t bigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool planPng(const uint8_t* bytes, size_t size, Size pixels, Plan& plan) {
  // The signature, then IHDR: length, type, width, height, depth, colour, compression, filter, interlace.
  if (size < 33 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = bigEndian32(bytes + 16), h = bigEndian32(bytes + 20);
  // Zero sizes and sizes above 2^31 - 1 are refused, so the values fit an int.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
  plan.width = static_cast<int>(w);
  plan.height = static_cast<int>(h);
  const bool interlaced = bytes[28] != 0;
  std::tie(plan.keptWidth, plan.keptHeight) = coverSize(plan.width, plan.height, pixels);
  // libpng's two rows and its inflate window; an interlaced picture whole.
  const size_t row = static_cast<size_t>(w) * 8;
  plan.peakBytes = (interlaced ? rgbaBytes(plan.width, plan.height) : row) + 3 * row + 64 * 1024 +
                   reducerBytes(plan.keptWidth) + rgbaBytes(plan.keptWidth, plan.keptHeight);
  return true;
}

bool decodePng(const uint8_t* bytes, size_t size, const Plan& plan, std::vector<uint8_t>& rgba,
               const std::stop_token& stop) {
  auto job = std::make_unique<PngJob>();
  job->bytes = bytes;
  job->size = size;
  job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFails, pngQuiet);
  if (!job->png) return false;
  job->info = png_create_info_struct(job->png);
  if (!job->info) return false;
  // Both structs exist before setjmp, so every libpng call after it has a place to jump back to.
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_set_read_fn(job->png, job.get(), pngReads);
  // Raises libpng's own width and height limits to the largest the format allows, so plan and
  // decode accept the same files.
  png_set_user_limits(job->png, 0x7fffffff, 0x7fffffff);
  png_read_info(job->png, job->info);
  // Palette, low-bit grey and transparency chunks expand, 16 bits drop to 8, grey becomes RGB and
  // a missing alpha is filled with 0xff after each pixel, so every row ends up RGBA.
  png_set_expand(job->png);
  png_set_strip_16(job->png);
  png_set_gray_to_rgb(job->png);
  png_set_filler(job->png, 0xff, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(job->png);
  png_read_update_info(job->png, job->info);
  const int w = static_cast<int>(png_get_image_width(job->png, job->info));
  const int h = static_cast<int>(png_get_image_height(job->png, job->info));
  // Refuses a size that differs from planPng's header read, and a row that did not come out at
  // four bytes a pixel.
  if (w != plan.width || h != plan.height || png_get_rowbytes(job->png, job->info) != static_cast<size_t>(w) * 4)
    return false;
  const size_t row = static_cast<size_t>(w) * 4;
  job->reducer.emplace(w, h, plan.keptWidth, plan.keptHeight);
  if (passes == 1) {
    job->rows.resize(row);
    for (int y = 0; y < h; ++y) {
      if (stop.stop_requested()) return false;
      png_read_row(job->png, job->rows.data(), nullptr);
      job->reducer->addRow(job->rows.data());
    }
  } else {
    // Interlaced: each pass reads every row into the whole picture, which libpng fills in pass by
    // pass; only after the last pass are the rows fed to the Reducer.
    job->rows.resize(row * static_cast<size_t>(h));
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < h; ++y) {
        if (stop.stop_requested()) return false;
        png_read_row(job->png, &job->rows[row * static_cast<size_t>(y)], nullptr);
      }
    }
    for (int y = 0; y < h; ++y) {
      if (stop.stop_requested()) return false;
      job->reducer->addRow(&job->rows[row * static_cast<size_t>(y)]);
    }
  }
  rgba = job->reducer->take();
  return true;
}

// ---- GIF: the first frame on its screen, a row at a time

struct GifJob {
  const uint8_t* bytes = nullptr;
  size_t size = 0, at = 0;
  GifFileType* gif = nullptr;
  int transparent = NO_TRANSPARENT_COLOR;
  ~GifJob() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

int gifReads(GifFileType* gif, GifByteType* out, int n) {
  auto* job = static_cast<GifJob*>(gif->UserData);
  // Copies at most what is left, so a short file gives giflib a short read instead of a read past
  // the end.
  const size_t k = std::min(static_cast<size_t>(std::max(n, 0)), job->size - job->at);
  std::memcpy(out, job->bytes + job->at, k);
  job->at += k;
  return static_cast<int>(k);
}

// Opens the file and reads up to its first frame's descriptor, with the transparent colour of
// the control block before it.
bool gifStart(GifJob& job, const uint8_t* bytes, size_t size) {
  job.bytes = bytes;
  job.size = size;
  int error = 0;
  job.gif = DGifOpen(&job, gifReads, &error);
  if (!job.gif) return false;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(job.gif, &type) == GIF_ERROR) return false;
    // On success the decoder is left at the first frame's pixels.
    if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(job.gif) != GIF_ERROR;
    // Any other record, such as the trailer before any frame, means the file has no frame to show.
    if (type != EXTENSION_RECORD_TYPE) return false;
    int code = 0;
    GifByteType* ext = nullptr;
    if (DGifGetExtension(job.gif, &code, &ext) == GIF_ERROR) return false;
    // A graphics control block of at least 4 bytes gives the transparent index; a later block
    // overrides an earlier one.
    if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
      GraphicsControlBlock gcb{};
      if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) != GIF_ERROR) job.transparent = gcb.TransparentColor;
    }
    // The extension's sub-blocks are read until giflib answers none, which brings the decoder to
    // the next record.
    while (ext)
      if (DGifGetExtensionNext(job.gif, &ext) == GIF_ERROR) return false;
  }
}

bool planGif(const uint8_t* bytes, size_t size, Size pixels, Plan& plan) {
  auto job = std::make_unique<GifJob>();
  if (!gifStart(*job, bytes, size) || job->gif->SWidth <= 0 || job->gif->SHeight <= 0) return false;
  // The plan uses the logical screen size, not the frame's; decodeGif places the frame on that
  // screen.
  plan.width = job->gif->SWidth;
  plan.height = job->gif->SHeight;
  std::tie(plan.keptWidth, plan.keptHeight) = coverSize(plan.width, plan.height, pixels);
  // A row of the screen and one of the frame, or the whole frame when it is interlaced; the
  // decoder's tables.
  const GifImageDesc& frame = job->gif->Image;
  const size_t frameBytes = static_cast<size_t>(std::max(frame.Width, 0)) *
                            (frame.Interlace ? static_cast<size_t>(std::max(frame.Height, 0)) : 1);
  plan.peakBytes = static_cast<size_t>(plan.width) * 4 + frameBytes + 32 * 1024 + reducerBytes(plan.keptWidth) +
                   rgbaBytes(plan.keptWidth, plan.keptHeight);
  return true;
}

bool decodeGif(const uint8_t* bytes, size_t size, const Plan& plan, std::vector<uint8_t>& rgba,
               const std::stop_token& stop) {
  auto job = std::make_unique<GifJob>();
  if (!gifStart(*job, bytes, size)) return false;
  const GifImageDesc& frame = job->gif->Image;
  // The frame's own colour map wins over the global one; with neither there is nothing to decode.
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : job->gif->SColorMap;
  const int w = plan.width, h = plan.height, fw = frame.Width, fh = frame.Height;
  if (!colours || fw <= 0 || fh <= 0) return false;
  // The frame's rows, in order: read as they come, or all first when interlaced.
  std::vector<GifPixelType> lines(static_cast<size_t>(fw) * (frame.Interlace ? static_cast<size_t>(fh) : 1));
  if (frame.Interlace) {
    // The four passes read rows 0, 8, 16…, then 4, 12…, then 2, 6…, then 1, 3…, each stored at its
    // own y, so lines ends up in top-to-bottom order.
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = starts[pass]; y < fh; y += steps[pass]) {
        if (stop.stop_requested()) return false;
        if (DGifGetLine(job->gif, &lines[static_cast<size_t>(y) * fw], fw) == GIF_ERROR) return false;
      }
  }
  Reducer reducer(w, h, plan.keptWidth, plan.keptHeight);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int y = 0; y < h; ++y) {
    if (stop.stop_requested()) return false;
    std::fill(row.begin(), row.end(), 0);  // outside the frame: transparent
    const int fy = y - frame.Top;
    if (fy >= 0 && fy < fh) {
      GifPixelType* line = frame.Interlace ? &lines[static_cast<size_t>(fy) * fw] : lines.data();
      // A non-interlaced frame's rows are read one at a time as the screen reaches them, reusing a
      // single line buffer.
      if (!frame.Interlace && DGifGetLine(job->gif, line, fw) == GIF_ERROR) return false;
      // Clipped to the screen on both sides; pixels of the transparent index or outside the colour
      // map stay transparent.
      for (int fx = std::max(0, -frame.Left); fx < fw && frame.Left + fx < w; ++fx) {
        const int index = line[fx];
        if (index == job->transparent || index >= colours->ColorCount) continue;
        uint8_t* p = &row[static_cast<size_t>(frame.Left + fx) * 4];
        p[0] = colours->Colors[index].Red;
        p[1] = colours->Colors[index].Green;
        p[2] = colours->Colors[index].Blue;
        p[3] = 255;
      }
    }
    reducer.addRow(row.data());
  }
  rgba = reducer.take();
  return true;
}

// ---- other formats, through stb_image: the whole picture at once

bool planOther(const uint8_t* bytes, size_t size, Size pixels, Plan& plan) {
  int w = 0, h = 0, n = 0;
  // stb_image takes the length as an int.
  if (size > static_cast<size_t>(INT32_MAX)) return false;
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n)) return false;
  plan.width = w;
  plan.height = h;
  std::tie(plan.keptWidth, plan.keptHeight) = coverSize(w, h, pixels);
  // stb_image holds the picture, and it again in RGBA.
  plan.peakBytes = rgbaBytes(w, h) * 2 + reducerBytes(plan.keptWidth) + rgbaBytes(plan.keptWidth, plan.keptHeight);
  return true;
}

bool decodeOther(const uint8_t* bytes, size_t size, const Plan& plan, std::vector<uint8_t>& rgba,
                 const std::stop_token& stop) {
  int w = 0, h = 0, n = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> px(stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4),
                                               stbi_image_free);
  // stb_image's decode cannot be interrupted, so stop is checked before the reduction and again
  // after it.
  if (!px || w != plan.width || h != plan.height || stop.stop_requested()) return false;
  rgba = reduced(px.get(), w, h, plan.keptWidth, plan.keptHeight);
  return !stop.stop_requested();
}

enum class Format { Jpeg, Png, Gif, Other };

Format formatOf(const uint8_t* bytes, size_t size) {
  // Formats are recognised by their leading signatures; anything else is left to stb_image.
  if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return Format::Jpeg;
  if (size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0) return Format::Png;
  if (size >= 6 && std::memcmp(bytes, "GIF8", 4) == 0) return Format::Gif;
  return Format::Other;
}

}  // namespace

std::pair<int, int> coverSize(int w, int h, Size pixels) {
  if (pixels.width <= 0 || pixels.height <= 0 || w <= 0 || h <= 0) return {w, h};
  // f is the larger of the two ratios, so the reduced picture still covers the box in both
  // directions, and f >= 1 keeps the size because pictures are never enlarged. Example: 4000x3000
  // into 400x400 gives f = 0.1333… and a kept size of 534x400.
  const double f = std::max(pixels.width / w, pixels.height / h);
  if (f >= 1) return {w, h};
  // The 1e-9 stops a product that floating error puts just above a whole number, such as
  // 400.0000000001, from rounding up a pixel.
  return {std::clamp(static_cast<int>(std::ceil(w * f - 1e-9)), 1, w),
          std::clamp(static_cast<int>(std::ceil(h * f - 1e-9)), 1, h)};
}

std::vector<uint8_t> reduced(const uint8_t* rgba, int w, int h, int tw, int th) {
  Reducer reducer(w, h, tw, th);
  for (int y = 0; y < h; ++y) reducer.addRow(rgba + static_cast<size_t>(y) * static_cast<size_t>(w) * 4);
  return reducer.take();
}

bool plan(const uint8_t* bytes, size_t size, Size pixels, Plan& out) {
  if (!bytes || size == 0) return false;
  // Reset so that fields a planner leaves alone are zero.
  out = Plan{};
  switch (formatOf(bytes, size)) {
    case Format::Jpeg: return planJpeg(bytes, size, pixels, out);
    case Format::Png: return planPng(bytes, size, pixels, out);
    case Format::Gif: return planGif(bytes, size, pixels, out);
    case Format::Other: return planOther(bytes, size, pixels, out);
  }
  return false;
}

bool decode(const uint8_t* bytes, size_t size, const Plan& plan, std::vector<uint8_t>& rgba, std::stop_token stop) {
  if (stop.stop_requested()) return false;
  // The format is detected again from the bytes, so the Plan must come from plan() on the same
  // bytes.
  switch (formatOf(bytes, size)) {
    case Format::Jpeg: return decodeJpeg(bytes, size, plan, rgba, stop);
    case Format::Png: return decodePng(bytes, size, plan, rgba, stop);
    case Format::Gif: return decodeGif(bytes, size, plan, rgba, stop);
    case Format::Other: return decodeOther(bytes, size, plan, rgba, stop);
  }
  return false;
}

}  // namespace ui::decoding
