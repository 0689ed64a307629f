// Demo user centre: the account answer ("app/user/my_account") and the demo account's drawn avatar.
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demo/DemoBackend.h"

namespace demo {

namespace {

void appendAvatarBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// A round orange face on white, 64 by 64.
std::string avatarPng() {
  constexpr int side = 64;
  std::vector<uint8_t> pixels(static_cast<size_t>(side * side * 3), 255);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int dx = x - side / 2, dy = y - side / 2;
      if (dx * dx + dy * dy > 28 * 28) continue;
      uint8_t* p = &pixels[static_cast<size_t>((y * side + x) * 3)];
      p[0] = 247;
      p[1] = 92;
      p[2] = 32;
    }
  }
  std::string png;
  stbi_write_png_to_func(appendAvatarBytes, &png, side, side, 3, pixels.data(), side * 3);
  return png;
}

}  // namespace

void installUserCentre(DemoBackend& demo) {
  DemoBackend* d = &demo;  // outlives its handlers
  demo.onAccount("app/user/my_account", [d](const DemoBackend::Request&, const DemoUser& user) {
    // An account has no avatar until it uploads one (the demo account starts with a drawn one).
    return DemoBackend::ok(
        Value{{"shop_name", user.shopName},
              {"member_name", user.memberName},
              {"member_phone", user.phone},
              {"member_avatar", user.avatarPath.empty() ? Value() : Value(d->origin() + user.avatarPath)}});
  });
  demo.backend().onGet(demoAccount().avatarPath, [](const DemoBackend::Request&) {
    static const std::string png = avatarPng();
    return Server::Response::raw(200, png, "image/png");
  });
}

}  // namespace demo
