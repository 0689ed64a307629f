// Demo answers of the account pages: registration, password reset and change, the change of the
// bound phone, the avatar upload (and the stored pictures), feedback, logout and the about page.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "demo/AddressDemo.h"
#include "demo/CatalogueData.h"
#include "demo/DemoBackend.h"
#include "logic/core/Config.h"
#include "platform/foundation/Text.h"

namespace demo {

namespace {

// The prefix of every stored avatar path, and of the GET route that serves them back.
const char* const kUploadedAvatarPath = "/upload/avatar/";

// Accepts exactly 11 ASCII digits beginning with 1.
bool isAccountMobile(const std::string& phone) {
  if (phone.size() != 11 || phone[0] != '1') return false;
  for (char c : phone)
    if (c < '0' || c > '9') return false;
  return true;
}

// Only the length is checked, as counted by sys::textLength: 6 to 12 passes, whatever the
// characters are.
bool isAccountPassword(const std::string& password) {
  const size_t length = sys::textLength(password);
  return length >= 6 && length <= 12;
}

Value demoFeedbackTypes() {
  return Value::array({Value{{"type_id", 1}, {"type_name", "功能建议"}},
                       Value{{"type_id", 2}, {"type_name", "商品问题"}},
                       Value{{"type_id", 3}, {"type_name", "物流配送"}}, Value{{"type_id", 4}, {"type_name", "其他"}}});
}

// The page is fixed text except for the origin put in front of the contact link.
std::string aboutUsPage(const std::string& origin) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>关于我们</title></head><body>"
         "<h1>惠农商城</h1><p>我们为乡村小店提供品质商品与便捷配送。</p>"
         "<p><a href=\"" +
         origin + "/public/mypage_contact.html\">联系我们</a></p></body></html>\n";
}

// The service phone is read from Config each time the page is built.
std::string aboutContactPage(const std::string& origin) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>联系我们</title></head><body>"
         "<p>客服热线：" +
         core::Config::shared().servicePhone() +
         "（9:00-18:00）</p>"
         "<p><a href=\"" +
         origin + "/public/mypage.html\">返回关于我们</a></p></body></html>\n";
}

DemoBackend::Response aboutHtml(std::string body) {
  return DemoBackend::Response::raw(200, std::move(body), "text/html; charset=utf-8");
}

// Type "1" fails for a phone that is already registered, and "5" for one that is not. Any other
// type fails before the code is compared with the demo account's fixed SMS code.
DemoBackend::Response checkSms(const AccountBook& accounts, const DemoBackend::Request& r) {
  const std::string type = requestField(r, "type");
  const bool known = accounts.byPhone(requestField(r, "phone")).has_value();
  if (type == "1" && known) return DemoBackend::failure("该手机号已注册");
  if (type == "5" && !known) return DemoBackend::failure("该手机号未注册");
  if (type != "1" && type != "5") return DemoBackend::failure("参数错误");
  if (requestField(r, "code") != demoAccount().smsCode) return DemoBackend::failure("验证码错误");
  return DemoBackend::ok(Value::array(), "验证成功");
}

// Checks run in this order: phone format, unused phone, password length, shop name. The first
// failure is the answer, and nothing is stored.
DemoBackend::Response registerAccount(DemoBackend& demo, const DemoBackend::Request& r) {
  AccountBook& accounts = demo.accounts();
  const std::string phone = requestField(r, "phone");
  if (!isAccountMobile(phone)) return DemoBackend::failure("请输入正确的手机号");
  if (accounts.byPhone(phone)) return DemoBackend::failure("该手机号已注册");
  if (!isAccountPassword(requestField(r, "pwd"))) return DemoBackend::failure("密码由6-12位字母或数字组成");
  if (requestField(r, "shop_name").empty()) return DemoBackend::failure("请输入店铺名称");
  DemoUser user;
  user.phone = phone;
  user.password = requestField(r, "pwd");
  user.shopName = requestField(r, "shop_name");
  user.memberName = requestField(r, "true_name");
  // Each region and contact field is copied as text into the shop value that registeredAddress
  // later reads.
  for (const char* key : {"province_id", "province", "city_id", "city", "area_id", "area", "town_id", "town",
                          "village_id", "village", "areainfo", "tel_phone"})
    user.shop[key] = requestField(r, key);
  // The account book locks itself. The shop state is touched only under demo.mutex(), which is
  // taken after add returns.
  const DemoUser added = accounts.add(std::move(user));
  // Nothing in the cart, orders, favourites or footprints; the address the registration gave.
  std::lock_guard<std::mutex> lock(demo.mutex());
  demo.shopOf(added).address = registeredAddress(added);
  return DemoBackend::ok(Value::array(), "注册成功，请登录");
}

// The phone must be registered and the code must equal the demo account's SMS code before the new
// password's length is checked.
DemoBackend::Response resetPassword(AccountBook& accounts, const DemoBackend::Request& r) {
  auto user = accounts.byPhone(requestField(r, "phone"));
  if (!user) return DemoBackend::failure("该手机号未注册");
  if (requestField(r, "code") != demoAccount().smsCode) return DemoBackend::failure("验证码错误");
  const std::string password = requestField(r, "pwd");
  if (!isAccountPassword(password)) return DemoBackend::failure("密码由6-12位字母或数字组成");
  accounts.update(user->userId, [&](DemoUser& u) { u.password = password; });
  return DemoBackend::ok(Value::array(), "密码找回成功");
}

DemoBackend::Response changePassword(AccountBook& accounts, const DemoBackend::Request& r, const DemoUser& user) {
  // The current password must match exactly. After that, a new password that is too short or too
  // long is refused.
  if (requestField(r, "pwd") != user.password) return DemoBackend::failure("当前密码错误");
  const std::string password = requestField(r, "new_pwd");
  if (!isAccountPassword(password)) return DemoBackend::failure("密码由6-12位字母或数字组成");
  accounts.update(user.userId, [&](DemoUser& u) { u.password = password; });
  return DemoBackend::ok(Value::array(), "密码修改成功");
}

DemoBackend::Response changeBoundPhone(AccountBook& accounts, const DemoBackend::Request& r, const DemoUser& user) {
  // The old phone and its code are checked together. Then come the new phone's format, that no
  // account already has it, and its own code.
  const std::string smsCode = demoAccount().smsCode;
  if (requestField(r, "phone") != user.phone || requestField(r, "code") != smsCode)
    return DemoBackend::failure("原手机号验证失败");
  const std::string phone = requestField(r, "new_phone");
  if (!isAccountMobile(phone)) return DemoBackend::failure("请输入正确的手机号");
  if (accounts.byPhone(phone)) return DemoBackend::failure("该手机号已注册");
  if (requestField(r, "new_code") != smsCode) return DemoBackend::failure("新手机号验证码错误");
  accounts.update(user.userId, [&](DemoUser& u) { u.phone = phone; });
  return DemoBackend::ok(Value::array(), "修改成功");
}

DemoBackend::Response uploadAvatar(DemoBackend& demo, const DemoBackend::Request& r, const DemoUser& user, int upload) {
  const Server::Part* img = nullptr;
  // The last part named "img" wins. A missing or empty one is refused.
  for (const auto& part : r.parts)
    if (part.name == "img") img = &part;
  if (!img || img->bytes.empty()) return DemoBackend::failure("请选择图片");
  // The counter makes each upload's path new: user 2001's third upload becomes
  // /upload/avatar/2001-3.jpg. The answer gives that path with the demo origin in front.
  const std::string path = kUploadedAvatarPath + user.userId + "-" + std::to_string(upload) + ".jpg";
  demo.accounts().storePicture(path, img->bytes);
  demo.accounts().update(user.userId, [&](DemoUser& u) { u.avatarPath = path; });
  return DemoBackend::ok(Value{{"img_path", demo.origin() + path}}, "上传成功");
}

DemoBackend::Response feedback(const DemoBackend::Request& r) {
  // A call without "opinion" asks for the feedback types. With it, ftype must be one of their ids
  // and the opinion must be 30 to 200 characters long.
  if (r.fields.find("opinion") == r.fields.end()) return DemoBackend::ok(demoFeedbackTypes());
  const std::string type = requestField(r, "ftype");
  bool known = false;
  // Compares ftype as text with each type_id written out as a decimal string.
  for (const auto& t : demoFeedbackTypes()) known = known || std::to_string(t["type_id"].get<int>()) == type;
  if (!known) return DemoBackend::failure("请选择反馈类型");
  const size_t length = sys::textLength(requestField(r, "opinion"));
  if (length < 30 || length > 200) return DemoBackend::failure("反馈内容需30到200字");
  return DemoBackend::ok(Value::array(), "提交成功");
}

}  // namespace

void installRegistration(DemoBackend& demo) {
  AccountBook& accounts = demo.accounts();  // outlives the handlers, as the DemoBackend does
  // Registered with demo.on and given no account, unlike the onAccount handlers below, which also
  // receive the caller's DemoUser.
  demo.on("app/Register/check_sms", [&accounts](const DemoBackend::Request& r) { return checkSms(accounts, r); });
  demo.on("app/Register/register", [&demo](const DemoBackend::Request& r) { return registerAccount(demo, r); });
  demo.on("app/Register/back_password",
          [&accounts](const DemoBackend::Request& r) { return resetPassword(accounts, r); });
}

void installAccountChanges(DemoBackend& demo) {
  AccountBook& accounts = demo.accounts();
  demo.onAccount("app/User/edit_pwd", [&accounts](const DemoBackend::Request& r, const DemoUser& user) {
    return changePassword(accounts, r, user);
  });
  demo.onAccount("app/User/edit_bind_phone", [&accounts](const DemoBackend::Request& r, const DemoUser& user) {
    return changeBoundPhone(accounts, r, user);
  });
  // Shared by every call of the upload handler below and kept alive by that handler's copy of the
  // pointer; numbering starts at 1.
  auto uploads = std::make_shared<std::atomic<int>>(0);
  demo.onAccount("app/image/upload_avatar", [&demo, uploads](const DemoBackend::Request& r, const DemoUser& user) {
    return uploadAvatar(demo, r, user, ++*uploads);
  });
  demo.backend().onGet(kUploadedAvatarPath, [&accounts](const DemoBackend::Request& r) -> DemoBackend::Response {
    // Looks up the full request path, which is the path uploadAvatar stored. A path with no stored
    // picture answers 404 with an empty body.
    auto bytes = accounts.picture(r.path);
    if (!bytes) return DemoBackend::Response::raw(404, "", "text/plain");
    return DemoBackend::Response::raw(200, *bytes, "image/jpeg");
  });
}

void installSettingsPages(DemoBackend& demo) {
  // onSignedIn takes the plain feedback function, which receives only the request.
  demo.onSignedIn("app/Feedback/get_opiniontype", feedback);
  // Answers success without touching any account or sign-in.
  demo.on("app/user/logout", [](const DemoBackend::Request&) -> DemoBackend::Response {
    return DemoBackend::ok(Value::array(), "退出成功");
  });
  // Copied into both page handlers; each page links to the other under this origin.
  const std::string origin = demo.origin();
  demo.backend().onGet("/public/mypage.html",
                       [origin](const DemoBackend::Request&) { return aboutHtml(aboutUsPage(origin)); });
  demo.backend().onGet("/public/mypage_contact.html",
                       [origin](const DemoBackend::Request&) { return aboutHtml(aboutContactPage(origin)); });
}

}  // namespace demo
