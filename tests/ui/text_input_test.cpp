/*
 * Tests text editing through a CuttingDelegate that caps a TextField at six characters, and counts
 * the field's text-did-change notifications for each edit. SetUp gives each test a fresh field
 * whose delegate records the calls it receives, so tests can check both the resulting text and the
 * order of begin, change and return callbacks. Further tests cover disabled and hidden fields,
 * endEditing from an ancestor, the class-wide tint, and a TextView delegate that turns a newline
 * into the end of editing.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Text.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// The screens' cut idiom: when the text would pass the limit, set the first `limit` characters
// and refuse the change.
class CuttingDelegate : public ui::TextFieldDelegate {
 public:
  explicit CuttingDelegate(size_t limit) : limit(limit) {}
  void textFieldDidBeginEditing(ui::TextField&) override { calls.push_back("begin"); }
  bool shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                     const std::string& replacement) override {
    calls.push_back("change " + std::to_string(location) + "," + std::to_string(length) + " " + replacement);
    // The change is applied to a copy first, so the limit is judged on the text as it would be;
    // with limit 6, pasting seven characters onto two gives nine, which is cut to the first six.
    std::string would = sys::replaceRange(field.text(), location, length, replacement);
    if (sys::textLength(would) > limit) {
      field.setText(sys::textPrefix(would, limit));
      return false;
    }
    return true;
  }
  bool textFieldShouldReturn(ui::TextField& field) override {
    calls.push_back("return");
    field.resignFirstResponder();
    return true;
  }
  size_t limit;
  std::vector<std::string> calls;
};

class TextInputTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    field = std::make_shared<ui::TextField>(ui::Rect{0, 0, 200, 30});
    delegate = std::make_shared<CuttingDelegate>(6);
    field->setDelegate(delegate);
    // Only notifications whose object is this fixture's field are counted, so edits to any other
    // field leave the counter alone.
    observer = sys::NotificationCenter::defaultCenter().addObserver(ui::kTextFieldTextDidChangeNotification,
                                                                    [this](const sys::Notification& n) {
                                                                      if (n.object == field.get()) ++changes;
                                                                    });
  }
  std::shared_ptr<ui::TextField> field;
  std::shared_ptr<CuttingDelegate> delegate;
  sys::NotificationCenter::Token observer;
  int changes = 0;
};

TEST_F(TextInputTest, EditsGoThroughTheDelegateAndTheCutIdiomHolds) {
  struct Case {
    const char* name;
    std::string start;
    std::function<bool(ui::TextField&)> edit;
    bool applied;
    std::string text;
    int notifications;
  };
  // With limit 6: typing 平台店主 onto four characters is refused at 店, the seventh, after two
  // accepted characters and two notifications. The paste is cut through setText and expects no
  // notification. replace(1,2) drops 村电, a range starting at 5 in a two-character text appends,
  // and deleting two from 乡村a posts one notification per character.
  const Case cases[] = {
      {"typing within the limit", "", [](auto& f) { return ui::test::typeText(f, "乡村电商"); }, true, "乡村电商", 4},
      {"typing past the limit stops at it", "乡村电商", [](auto& f) { return ui::test::typeText(f, "平台店主"); },
       false, "乡村电商平台", 2},
      {"a paste past the limit is cut to it", "店主", [](auto& f) { return ui::test::paste(f, "我们是乡村电商"); },
       false, "店主我们是乡", 0},
      {"a replacement in the middle", "乡村电商", [](auto& f) { return ui::test::replace(f, 1, 2, "镇"); }, true,
       "乡镇商", 1},
      {"a range past the end is clamped", "ab", [](auto& f) { return ui::test::replace(f, 5, 3, "c"); }, true, "abc",
       1},
      {"deleting", "乡村a", [](auto& f) { return ui::test::deleteBackward(f, 2); }, true, "乡", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts outside editing from its own text, and the counter is reset after setText
    // so that setting the start text is never counted.
    field->resignFirstResponder();
    field->setText(c.start);
    changes = 0;
    EXPECT_EQ(c.edit(*field), c.applied);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(changes, c.notifications);
  }
}

TEST_F(TextInputTest, TypingBeginsEditingOnceAndReturnEndsIt) {
  ui::test::typeText(*field, "ab");
  EXPECT_TRUE(field->isFirstResponder());
  ui::test::pressReturn(*field);
  // Begin arrives once, before the first change, and each typed character is asked for as a
  // zero-length insertion at the current end.
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "change 0,0 a", "change 1,0 b", "return"}));
  EXPECT_FALSE(field->isEditing());
}

TEST_F(TextInputTest, DisabledOrHiddenFieldsTakeNoTyping) {
  field->setEnabled(false);
  EXPECT_FALSE(ui::test::typeText(*field, "a"));
  field->setEnabled(true);
  auto parent = std::make_shared<ui::View>();
  parent->addSubview(field);
  // Hiding an ancestor is enough to refuse typing, just as disabling the field is.
  parent->setHidden(true);
  EXPECT_FALSE(ui::test::typeText(*field, "a"));
  EXPECT_EQ(field->text(), "");
}

TEST_F(TextInputTest, EndEditingResignsTheFieldBelowAndTheAppearanceTintApplies) {
  auto screen = std::make_shared<ui::View>();
  screen->addSubview(field);
  ui::test::tap(*field);
  ASSERT_TRUE(field->isFirstResponder());
  // endEditing on an ancestor resigns the first responder beneath it.
  EXPECT_TRUE(screen->endEditing(true));
  EXPECT_FALSE(field->isFirstResponder());

  // The field has no tint of its own, so it reports the class-wide appearance tint, and 115.0/255
  // must equal the 255-scale value 115; a tint set on the field then takes precedence.
  ui::TextField::setAppearanceTintColor(ui::Color::rgba(1, 115.0 / 255, 0, 1));
  EXPECT_EQ(field->tintColor(), ui::Color::fromRGB255(255, 115, 0));
  field->setTintColor(ui::Color::black());
  EXPECT_EQ(field->tintColor(), ui::Color::black());
}

class NewlineEndsEditing : public ui::TextViewDelegate {
 public:
  // Refusing the newline keeps it out of the text, and resigning here is what produces the single
  // end-editing call.
  bool shouldChangeTextInRange(ui::TextView& view, size_t, size_t, const std::string& replacement) override {
    if (replacement == "\n") {
      view.resignFirstResponder();
      return false;
    }
    return true;
  }
  void textViewDidChange(ui::TextView&) override { ++changed; }
  void textViewDidEndEditing(ui::TextView&) override { ++ended; }
  int changed = 0;
  int ended = 0;
};

TEST_F(TextInputTest, TextViewRefusesANewlineThatEndsEditing) {
  auto view = std::make_shared<ui::TextView>();
  auto d = std::make_shared<NewlineEndsEditing>();
  view->setDelegate(d);
  EXPECT_TRUE(ui::test::typeText(*view, "好的"));
  EXPECT_FALSE(ui::test::typeText(*view, "\n"));
  EXPECT_EQ(view->text(), "好的");
  // One change for each accepted character; the refused newline adds none.
  EXPECT_EQ(d->changed, 2);
  EXPECT_EQ(d->ended, 1);
}

}  // namespace
