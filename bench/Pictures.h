#pragma once
// Large pictures for the benchmarks, each written by a child process so that its full-size
// canvas never counts in the benchmark's own peak.
#include <jpeglib.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Runs `work` in a child process; false when it failed.
inline bool inChild(const std::function<void()>& work) {
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    work();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A JPEG of a soft gradient, written by a child so the full-size canvas never counts in a peak.
inline bool writePicture(const std::string& path, int side) {
  return inChild([&] {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
        p[0] = static_cast<uint8_t>(x * 255 / side);
        p[1] = static_cast<uint8_t>(y * 255 / side);
        p[2] = 120;
        p[3] = 255;
      }
    if (!stbi_write_jpg(path.c_str(), side, side, 4, rgba.data(), 50)) _exit(1);
  });
}

// A progressive JPEG of the same gradient, a row at a time.
inline bool writeProgressive(const std::string& path, int side) {
  return inChild([&] {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) _exit(1);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(side);
    info.image_height = static_cast<JDIMENSION>(side);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 50, TRUE);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(side) * 3);
    while (info.next_scanline < info.image_height) {
      const int y = static_cast<int>(info.next_scanline);
      for (int x = 0; x < side; ++x) {
        row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(x * 255 / side);
        row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(y * 255 / side);
        row[static_cast<size_t>(x) * 3 + 2] = 120;
      }
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
  });
}

// A flat 8000x8000 PNG: small to fetch, every row inflated to decode.
inline bool writePng(const std::string& path, int side) {
  return inChild([&] {
    std::vector<uint8_t> rgb(static_cast<size_t>(side) * side * 3, 150);
    if (!stbi_write_png(path.c_str(), side, side, 3, rgb.data(), side * 3)) _exit(1);
  });
}

// A GIF whose screen is side x side around a picture of one pixel.
inline bool writeGif(const std::string& path, int side) {
  const unsigned char lo = static_cast<unsigned char>(side & 0xff), hi = static_cast<unsigned char>(side >> 8);
  const unsigned char bytes[] = {'G', 'I', 'F', '8', '9', 'a', lo, hi, lo, hi, 0x80, 0, 0, 0,    0,    0, 255, 255,
                                 255, ',', 0,   0,   0,   0,   1,  0,  1,  0,  0,    2, 2, 0x44, 0x01, 0, ';'};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  return std::filesystem::file_size(path) == sizeof bytes;
}

}  // namespace bench
