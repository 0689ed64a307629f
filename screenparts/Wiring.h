#pragma once
// Sending what happens to a screen's controls, buttons and notifications to the screen's own
// members, written once. The wiring holds the screen weakly: it never keeps the screen alive, and
// what arrives after the screen went does nothing.
//
//   screenparts::onTap(*button, self, "searchBtnClick:", &ClassifyVC::searchBtnClick);
//   screenparts::onControlEvent(*toggle, self, "switchPush:", &SettingVC::switchPush, ui::ControlEvent::ValueChanged);
//   screenparts::setOnButtonPressedHandler(*submit, self, &ReceiveAddressVC::submitAuditButtonClick);
//   observer_ = screenparts::observe("cityName", self, &RegisterShopMessageVC::cityName);
//   screenparts::onGesture(*tap, self, "takeTheKeyboard", &LoginVC::takeTheKeyboard);
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Gesture.h"
#include "screenparts/ButtonBlock.h"

namespace screenparts {

namespace wiring {

// A control action's call of the member: with the control as the kind of control the member
// takes (a reference is not called for a control of another kind, a pointer is then null), or
// with nothing.
template <class Self, class Owner>
void callWithSender(Self& self, void (Owner::*member)(), ui::Control&) {
  (self.*member)();
}
template <class Self, class Owner, class Sender>
void callWithSender(Self& self, void (Owner::*member)(Sender&), ui::Control& sender) {
  if (auto* control = dynamic_cast<Sender*>(&sender)) (self.*member)(*control);
}
template <class Self, class Owner, class Sender>
void callWithSender(Self& self, void (Owner::*member)(Sender*), ui::Control& sender) {
  (self.*member)(dynamic_cast<Sender*>(&sender));
}

// Calls the member with `given` when it takes it, or with nothing.
template <class Self, class Owner, class... Arg, class Given>
void callWithOrWithout(Self& self, void (Owner::*member)(Arg...), Given& given) {
  if constexpr (sizeof...(Arg) == 0) {
    (self.*member)();
  } else {
    (self.*member)(given);
  }
}

}  // namespace wiring

// A control action that calls the screen's member while the screen lives. The member takes the
// control as the kind of control it is (ui::Control&, ui::Button&, ui::Button*), or nothing.
template <class Screen, class Member>
ui::Control::ActionHandler tapHandler(const std::shared_ptr<Screen>& screen, Member member) {
  std::weak_ptr<Screen> weak = screen;
  return [weak, member](ui::Control& sender) {
    if (auto self = weak.lock()) wiring::callWithSender(*self, member, sender);
  };
}

// Sends the control's `events`, under the action name, to the screen's member (see tapHandler).
template <class Screen, class Member>
void onControlEvent(ui::Control& control, const std::shared_ptr<Screen>& screen, const std::string& action,
                    Member member, ui::ControlEvent events) {
  control.addTarget(screen.get(), action, tapHandler(screen, member), events);
}

// The same for touch-up-inside.
template <class Screen, class Member>
void onTap(ui::Control& control, const std::shared_ptr<Screen>& screen, const std::string& action, Member member) {
  onControlEvent(control, screen, action, member, ui::ControlEvent::TouchUpInside);
}

// The button's debounced presses (see ButtonBlock.h) call the screen's member while it lives.
template <class Screen, class Owner>
void setOnButtonPressedHandler(ui::Button& button, const std::shared_ptr<Screen>& screen, void (Owner::*member)()) {
  std::weak_ptr<Screen> weak = screen;
  setOnButtonPressedHandler(button, [weak, member] {
    if (auto self = weak.lock()) ((*self).*member)();
  });
}

// A gesture action that calls the screen's member, which takes the recogniser or nothing, while
// the screen lives.
template <class Screen, class Owner, class... Arg>
ui::GestureRecognizer::Handler gestureHandler(const std::shared_ptr<Screen>& screen, void (Owner::*member)(Arg...)) {
  static_assert(sizeof...(Arg) == 0 || std::is_same_v<void(Arg...), void(ui::GestureRecognizer&)>,
                "the member takes the recogniser or nothing");
  std::weak_ptr<Screen> weak = screen;
  return [weak, member](ui::GestureRecognizer& recognizer) {
    if (auto self = weak.lock()) wiring::callWithOrWithout(*self, member, recognizer);
  };
}

// Sends the recogniser's gesture, under the action name, to the screen's member (see
// gestureHandler).
template <class Screen, class Member>
void onGesture(ui::GestureRecognizer& recognizer, const std::shared_ptr<Screen>& screen, const std::string& action,
               Member member) {
  recognizer.addTarget(screen.get(), action, gestureHandler(screen, member));
}

// Observes the notification `name` (from any object) on the default centre with the screen's
// member, which takes the notification or nothing; the observation lasts as long as the token.
template <class Screen, class Owner, class... Arg>
[[nodiscard]] sys::NotificationCenter::Token observe(const std::string& name, const std::shared_ptr<Screen>& screen,
                                                     void (Owner::*member)(Arg...)) {
  static_assert(sizeof...(Arg) == 0 || std::is_same_v<void(Arg...), void(const sys::Notification&)>,
                "the member takes the notification or nothing");
  std::weak_ptr<Screen> weak = screen;
  return sys::NotificationCenter::defaultCenter().addObserver(name, [weak, member](const sys::Notification& n) {
    if (auto self = weak.lock()) wiring::callWithOrWithout(*self, member, n);
  });
}

}  // namespace screenparts
