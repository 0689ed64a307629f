/*
 * Checks controls and gestures through the test API's tap and swipe. It covers when a tap reaches
 * a button, how target-action registrations replace or add, how per-state button values fall back
 * to the normal state, and that a switch flips before its value-changed action while gestures
 * respect direction and touch settings. Each test builds its own views; the fixture supplies only
 * the clean clock and state.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TestApi.h"
#include "tests/ui/UiTestSupport.h"

namespace {

class ControlTest : public uitest::UiTest {};

TEST_F(ControlTest, ATapReachesTheButtonOnlyWhenItTakesTouches) {
  struct Case {
    const char* name;
    std::function<void(ui::Button&, ui::View&)> setUp;
    bool delivered;
    const char* state;  // shown in the outline
  };
  // Each case sets one blocking condition on the button or its parent. state is the outline flag
  // expected on the button, and an empty state skips the outline check.
  const Case cases[] = {
      {"plain", [](auto&, auto&) {}, true, ""},
      {"disabled", [](auto& b, auto&) { b.setEnabled(false); }, false, "disabled"},
      {"not taking touches", [](auto& b, auto&) { b.setUserInteractionEnabled(false); }, false, "no-touch"},
      {"hidden", [](auto& b, auto&) { b.setHidden(true); }, false, "hidden"},
      {"in a hidden parent", [](auto&, auto& p) { p.setHidden(true); }, false, ""},
      {"in a parent taking no touches", [](auto&, auto& p) { p.setUserInteractionEnabled(false); }, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh parent and button for each case, so one case's hidden or disabled setting cannot
    // carry into the next.
    auto parent = std::make_shared<ui::View>();
    auto button = ui::Button::create();
    button->setOutletName("loginBtn");
    parent->addSubview(button);
    int taps = 0;
    // The handler captures button and taps by reference; both outlive the tap within this
    // iteration.
    button->addTarget(
        this, "login:",
        [&](ui::Control& sender) {
          EXPECT_EQ(&sender, button.get());
          ++taps;
        },
        ui::ControlEvent::TouchUpInside);
    c.setUp(*button, *parent);
    // tap reports whether the action ran; a blocked ancestor stops delivery just as a blocked
    // button does.
    EXPECT_EQ(ui::test::tap(*button), c.delivered);
    EXPECT_EQ(taps, c.delivered ? 1 : 0);
    auto items = ui::outlineItems(*parent);
    // *c.state is the first character, so this check runs only for non-empty states.
    if (*c.state) {
      ASSERT_FALSE(items.empty());
      EXPECT_TRUE(items[0].hasState(c.state)) << items[0].line();
      // The blocked button still appears in the outline as the first item, numbered 0.
      EXPECT_EQ(items[0].number, 0);
    }
  }
}

TEST_F(ControlTest, OneRegistrationPerTargetAndActionName) {
  auto button = ui::Button::create();
  std::vector<std::string> ran;
  int owner = 0, other = 0;
  button->addTarget(
      &owner, "headclick:", [&](ui::Control&) { ran.push_back("old"); }, ui::ControlEvent::TouchUpInside);
  // Same target and action name as the first registration, so it replaces it and "old" never runs.
  button->addTarget(
      &owner, "headclick:", [&](ui::Control&) { ran.push_back("new"); }, ui::ControlEvent::TouchUpInside);
  // A different target with the same name is a separate registration.
  button->addTarget(
      &other, "headclick:", [&](ui::Control&) { ran.push_back("other"); }, ui::ControlEvent::TouchUpInside);
  button->addTarget(
      &owner, "down:", [&](ui::Control&) { ran.push_back("down"); }, ui::ControlEvent::TouchDown);
  ui::test::tap(*button);
  // TouchDown fires before TouchUpInside, and within TouchUpInside the owner's replacement runs
  // before the other target's action.
  EXPECT_EQ(ran, (std::vector<std::string>{"down", "new", "other"}));
  // Two names remain: the owner's and the other target's.
  EXPECT_EQ(button->actionsForEvents(ui::ControlEvent::TouchUpInside),
            (std::vector<std::string>{"headclick:", "headclick:"}));
}

TEST_F(ControlTest, PerStateValuesFallBackToNormal) {
  auto button = ui::Button::create();
  button->setTitle("获取验证码");
  button->setTitleColor(ui::Color::white());
  button->setBackgroundImage(ui::Image::named("下一步_默认"));
  button->setBackgroundImage(ui::Image::named("下一步_置灰"), ui::ControlState::Highlighted);
  EXPECT_EQ(button->backgroundImage(ui::ControlState::Highlighted).name(), "下一步_置灰");
  // No Selected image was set, so the Normal one answers.
  EXPECT_EQ(button->backgroundImage(ui::ControlState::Selected).name(), "下一步_默认");
  button->setEnabled(false);
  // Disabled, with no Disabled title set, so the title falls back to the Normal one.
  EXPECT_EQ(button->currentTitle(), "获取验证码");
  button->setTitle("重新获取(59)", ui::ControlState::Disabled);
  EXPECT_EQ(button->currentTitle(), "重新获取(59)");
  // The label shows the title for the current state, which is Disabled here.
  EXPECT_EQ(button->titleLabel()->text(), "重新获取(59)");
}

TEST_F(ControlTest, SwitchesFlipAndGesturesFireOnViewsThatTakeTouches) {
  auto sw = std::make_shared<ui::Switch>();
  bool seen = false;
  sw->addTarget(
      "pushSwitch:", [&](ui::Control& s) { seen = static_cast<ui::Switch&>(s).isOn(); },
      ui::ControlEvent::ValueChanged);
  // The action reads isOn as true, so the value flips before ValueChanged fires.
  EXPECT_TRUE(ui::test::tap(*sw));
  EXPECT_TRUE(sw->isOn());
  EXPECT_TRUE(seen);

  auto screen = std::make_shared<ui::View>();
  int taps = 0, swipes = 0;
  screen->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>("takeTheKeyboard", [&](auto&) { ++taps; }));
  auto swipe = std::make_shared<ui::SwipeGestureRecognizer>("swipeClick:", [&](auto&) { ++swipes; });
  swipe->setDirection(ui::SwipeDirection::Left);
  screen->addGestureRecognizer(swipe);
  EXPECT_TRUE(ui::test::tap(*screen));
  // The swipe recognizer takes only Left, so a Right swipe is not delivered.
  EXPECT_FALSE(ui::test::swipe(*screen, ui::SwipeDirection::Right));
  EXPECT_TRUE(ui::test::swipe(*screen, ui::SwipeDirection::Left));
  screen->setUserInteractionEnabled(false);
  // With interaction off, the tap recognizer no longer fires, and taps stays at 1.
  EXPECT_FALSE(ui::test::tap(*screen));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(swipes, 1);
}

}  // namespace
