/*
 * Runs one back-end call from the builder's settings. send does the network pre-check, then hands
 * RequestCenter two closures. One judges each answer by the success test and routes it to success,
 * to the "Hacker!" rule or to refused. The other passes transport failures on. The handlers and
 * the asking screen move into those closures, so they live until the answer arrives.
 */
#include "logic/core/net/Call.h"

#include "logic/core/net/NetworkPresence.h"
#include "logic/core/net/RequestCenter.h"
#include "logic/core/net/RequestFeedback.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Log.h"

namespace core {

namespace {

SignInPresenter& signInPresenter() {
  // One presenter serves the whole program and is replaced by setSignInPresenter.
  static SignInPresenter presenter;
  return presenter;
}

}  // namespace

bool passesSuccessTest(const Value& answer, SuccessTest test) {
  const Value& code = sys::member(answer, "code");
  switch (test) {
    case SuccessTest::Standard: return sys::intValue(code) == 1;
    case SuccessTest::NonZero: return sys::intValue(code) != 0;
    // Only a numeric code counts, so a code sent as the text "1" fails this test.
    case SuccessTest::Text: return code.is_number() && sys::textValue(code) == "1";
    case SuccessTest::None: return true;
  }
  return false;
}

void setSignInPresenter(SignInPresenter presenter) { signInPresenter() = std::move(presenter); }

void presentSignIn(const std::shared_ptr<ui::ViewController>& from) {
  if (auto& present = signInPresenter()) {
    present(from);
  } else {
    sys::log("no sign-in screen to present");
  }
}

void applyHackerRule(const std::shared_ptr<ui::ViewController>& asker) {
  // logout runs before the sign-in screen is presented.
  SaveInfo::shareSaveInfo().logout();
  presentSignIn(asker);
}

void toastMsg(const Value& answer) { requestFeedback().showToast(sys::memberText(answer, "msg")); }

Call::Call(std::shared_ptr<ui::ViewController> asker, std::string path, Value params)
    : asker_(std::move(asker)), path_(std::move(path)), params_(std::move(params)) {}

Call& Call::test(SuccessTest test) {
  test_ = test;
  return *this;
}

Call& Call::hackerRule(bool applies) {
  hackerRule_ = applies;
  return *this;
}

Call& Call::skipNetworkCheck() {
  checkNetwork_ = false;
  return *this;
}

Call& Call::noNetworkText(std::string text) {
  noNetworkText_ = std::move(text);
  return *this;
}

Call& Call::image(ui::Image image) {
  image_ = std::move(image);
  return *this;
}

Call& Call::onSuccess(Success success) {
  success_ = std::move(success);
  return *this;
}

Call& Call::onRefused(Refused refused) {
  refused_ = std::move(refused);
  return *this;
}

Call& Call::onFailure(OnFailure failure) {
  failure_ = std::move(failure);
  return *this;
}

bool Call::send() {
  if (checkNetwork_ && NetworkPresence::noNetwork()) {
    requestFeedback().showToast(noNetworkText_);
    if (failure_) failure_(CallFailure{CallFailure::Kind::NoNetwork, 0, noNetworkText_, "no network"});
    return false;
  }
  // The handlers are moved out, so after send() this Call no longer holds them.
  auto onAnswer = [asker = asker_, test = test_, hacker = hackerRule_, success = std::move(success_),
                   refused = std::move(refused_)](const Value& answer) {
    if (passesSuccessTest(answer, test)) {
      if (success) success(answer);
      return;
    }
    // Only an answer that failed the test and has exactly "Hacker!" as "msg" reaches this; refused
    // is then not called.
    if (hacker && sys::member(answer, "msg") == "Hacker!") {
      applyHackerRule(asker);
      return;
    }
    if (refused) refused(answer);
  };
  // asker is captured, though unused, to hold the screen until the failure has been handled.
  auto onFailure = [asker = asker_, failure = std::move(failure_)](const CallFailure& error) {
    if (failure) failure(error);
  };
  auto& center = RequestCenter::shareRequestCenter();
  if (image_) {
    center.sendRequestImageUrl(path_, *image_, std::move(onAnswer), std::move(onFailure));
  } else {
    center.sendRequestPostUrl(path_, params_, std::move(onAnswer), std::move(onFailure));
  }
  return true;
}

}  // namespace core
