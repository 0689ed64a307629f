#pragma once
// The conventions every screen follows around a back-end call, written once:
//
//   core::Call(self, "app/cart/add", {{"goods_id", goodsId}, {"goods_num", "1"}})
//       .onSuccess(self, &CartVC::showAdded)   // or [this](const Value& answer) { ... }
//       .onRefused(core::toastMsg)
//       .send();
//
// send() runs the network pre-check (toast "服务器无响应，请稍后重试", nothing sent), then the
// request layer. The answer goes through the success test (standard by default) to onSuccess;
// a failed test with "msg" "Hacker!" clears the sign-in and hands the asking screen to the sign-in
// presenter (rule on by default); any other failed test goes to onRefused with the answer. Transport
// failures, and answers that are empty or not an object, go to onFailure as a CallFailure after
// the request layer's own toast; so does the pre-check's no-network stop (kind NoNetwork). The
// asking screen is held until the answer has been handled, so handlers may use it directly: a
// member of the screen, or a lambda capturing its `this`, needs no weak pointer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "logic/core/net/CallFailure.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

namespace ui {
class ViewController;
}

namespace core {

enum class SuccessTest {
  Standard,  // the integer value of "code" is 1
  NonZero,   // the integer value of "code" is not 0
  Text,      // "code" is a number whose text is "1"
  None,      // every answer is a success
};

bool passesSuccessTest(const Value& answer, SuccessTest test);

// Presents the sign-in screen from a screen: start-up installs how. The "Hacker!" rule and the
// screens that send a signed-out person to the sign-in go through it, knowing no login screen.
using SignInPresenter = std::function<void(std::shared_ptr<ui::ViewController> from)>;
void setSignInPresenter(SignInPresenter presenter);
// Presents the sign-in from `from`; only logs when nothing is installed.
void presentSignIn(const std::shared_ptr<ui::ViewController>& from);
// The "Hacker!" rule itself: clears the sign-in and presents the sign-in from the asking screen.
// For screens that look at the answer themselves before the rule applies.
void applyHackerRule(const std::shared_ptr<ui::ViewController>& asker);

// A refused-answer callback that shows the answer's "msg" as a toast.
void toastMsg(const Value& answer);

// The no-network toast of the pre-check.
inline constexpr const char* kNoNetworkText = "服务器无响应，请稍后重试";

class Call {
 public:
  using Success = std::function<void(const Value& answer)>;
  using Refused = std::function<void(const Value& answer)>;
  using OnFailure = std::function<void(const CallFailure& failure)>;

  Call(std::shared_ptr<ui::ViewController> asker, std::string path, Value params = Value::object());

  Call& test(SuccessTest test);
  // Whether the "Hacker!" rule applies to this call (default yes).
  Call& hackerRule(bool applies);
  // Sends without the network pre-check.
  Call& skipNetworkCheck();
  // Another text for the pre-check's toast.
  Call& noNetworkText(std::string text);
  // Sends the image as the avatar upload (multipart) instead of the form POST; the parameters
  // are not sent (the upload carries only the sign-in).
  Call& image(ui::Image image);

  Call& onSuccess(Success success);
  Call& onRefused(Refused refused);
  Call& onFailure(OnFailure failure);

  // A member of the screen as the handler, as screenparts::onTap does for controls:
  //   .onSuccess(self, &CartVC::showCart)
  // The member takes what the handler takes, or nothing. Pass the asking screen: like the asker,
  // it is held until the answer has been handled.
  template <class Screen, class Owner, class... Arg>
  Call& onSuccess(std::shared_ptr<Screen> screen, void (Owner::*member)(Arg...)) {
    return onSuccess(Success(memberHandler<const Value&>(std::move(screen), member)));
  }
  template <class Screen, class Owner, class... Arg>
  Call& onRefused(std::shared_ptr<Screen> screen, void (Owner::*member)(Arg...)) {
    return onRefused(Refused(memberHandler<const Value&>(std::move(screen), member)));
  }
  template <class Screen, class Owner, class... Arg>
  Call& onFailure(std::shared_ptr<Screen> screen, void (Owner::*member)(Arg...)) {
    return onFailure(OnFailure(memberHandler<const CallFailure&>(std::move(screen), member)));
  }

  // Answers false when the pre-check stopped the call.
  bool send();

 private:
  template <class Param, class Screen, class Owner, class... Arg>
  static std::function<void(Param)> memberHandler(std::shared_ptr<Screen> screen, void (Owner::*member)(Arg...)) {
    static_assert(sizeof...(Arg) == 0 || std::is_same_v<void(Arg...), void(Param)>,
                  "the member takes the handler's argument or nothing");
    return [screen = std::move(screen), member](Param p) {
      if (!screen) return;
      if constexpr (sizeof...(Arg) == 0) {
        ((*screen).*member)();
      } else {
        ((*screen).*member)(p);
      }
    };
  }

  std::shared_ptr<ui::ViewController> asker_;
  std::string path_;
  Value params_;
  SuccessTest test_ = SuccessTest::Standard;
  bool hackerRule_ = true;
  bool checkNetwork_ = true;
  std::string noNetworkText_ = kNoNetworkText;
  std::optional<ui::Image> image_;
  Success success_;
  Refused refused_;
  OnFailure failure_;
};

}  // namespace core
