// Feedback: the type sheet, the text's limits and counter, the submission.
#include <gtest/gtest.h>

#include "AccountTest.h"
#include "account/FeedBackVC.h"
#include "platform/ui/Label.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/TextView.h"

namespace {

using account::FeedBackVC;

// Concatenates `piece` n times, so an n of zero or less gives an empty string; the lengths in the
// tests below count repeats, so repeated("好", 30) is thirty characters.
std::string repeated(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// Every feedback test starts signed in with a fresh FeedBackVC opened and kept in `screen`, so a
// test can compare it with the app's current screen to tell whether a submission left it.
class FeedbackTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    launchSignedIn();
    screen = open(std::make_shared<FeedBackVC>());
  }
  // Opens the type sheet through the same action the type row uses, then taps the sheet button
  // titled `name`; the buttons come from the back end's list answer, so `name` must be one of the
  // titles that answer returned, or "取消".
  void chooseType(const std::string& name) {
    tapAndWait("functionOfOpinion:");
    app.alertAction(name);
  }
  std::string label(const std::string& name) { return app.findAs<ui::Label>(name)->text(); }
  ui::TextView& textView() { return *app.findAs<ui::TextView>("funationTextView"); }
  std::shared_ptr<FeedBackVC> screen;
};

// The type-list request carries no fields of its own, and the sheet has no title or message;
// picking a type shows its name in the label and stores its id in feedBackStr, the value later
// sent as ftype.
TEST_F(FeedbackTest, TheTypesComeInAnActionSheet) {
  EXPECT_EQ(screen->title(), "意见反馈");
  EXPECT_FALSE(screen->automaticallyAdjustsScrollViewInsets());
  EXPECT_EQ(button("submitFeedbackBtn")->backgroundImage(ui::ControlState::Highlighted).name(), "下一步_置灰");
  tapAndWait("functionOfOpinion:");
  EXPECT_EQ(sent("app/Feedback/get_opiniontype"), std::vector<Fields>{Fields{}});
  auto dialogs = ui::test::dialogs(app.window());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].kind, "ActionSheet");
  EXPECT_EQ(dialogs[0].title, "");
  EXPECT_EQ(dialogs[0].message, "");
  EXPECT_EQ(dialogs[0].buttons, (std::vector<std::string>{"功能建议", "商品问题", "物流配送", "其他", "取消"}));
  app.alertAction("商品问题");
  EXPECT_EQ(label("classLab"), "商品问题");
  EXPECT_EQ(screen->feedBackStr(), "2");
  // dataArray holds only the four types, so the cancel button is added to the sheet and is not
  // part of the list.
  EXPECT_EQ(screen->dataArray().size(), 4u);

  chooseType("取消");  // keeps the earlier choice
  EXPECT_EQ(screen->feedBackStr(), "2");
  EXPECT_EQ(screen->dataArray().size(), 4u);  // the last answer only
}

// An accepted answer with an empty array still opens a sheet, with cancel as its only button, and
// cancelling leaves no type chosen, so feedBackStr stays unset.
TEST_F(FeedbackTest, AnEmptyListShowsOnlyCancel) {
  app.backend().answer("app/Feedback/get_opiniontype", answer(1, "", Value::array()));
  tapAndWait("functionOfOpinion:");
  auto dialogs = ui::test::dialogs(app.window());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].buttons, std::vector<std::string>{"取消"});
  app.alertAction("取消");
  EXPECT_FALSE(screen->feedBackStr());
}

// A refused type list shows the fixed toast "请求失败" rather than the server's message, and opens no
// sheet; the message "Hacker!" instead ends on the login screen, signed out.
TEST_F(FeedbackTest, RefusedListsShowTheirToastOrTheLoginScreen) {
  app.backend().answer("app/Feedback/get_opiniontype", answer(0, "稍后再试"));
  tapAndWait("functionOfOpinion:");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"请求失败"});
  EXPECT_TRUE(ui::test::dialogs(app.window()).empty());
  app.backend().answer("app/Feedback/get_opiniontype", answer(0, "Hacker!"));
  tapAndWait("functionOfOpinion:");
  expectSignedOutOnLogin();
}

// One row of the submit table; the rows run in checking order (type, text, length, network), so
// each refused row passes every earlier check and fails exactly one.
struct SubmitCase {
  const char* name;
  const char* type;  // null: none chosen
  std::string text;
  bool online;
  const char* toast;  // null: sent
};

// Lets gtest name a failing row by its `name` instead of dumping its bytes.
void PrintTo(const SubmitCase& c, std::ostream* os) { *os << c.name; }

class FeedbackSubmitTest : public FeedbackTest, public ::testing::WithParamInterface<SubmitCase> {};

TEST_P(FeedbackSubmitTest, ChecksInOrder) {
  const SubmitCase& c = GetParam();
  if (c.type) chooseType(c.type);
  if (!c.text.empty()) app.paste("funationTextView", c.text);
  setOnline(c.online);
  // Clears what chooseType recorded; without it the type-list request would still be listed and
  // the empty-requests check on refused rows would fail.
  forget();
  tapAndWait("submitFeedbackBtnClick");
  if (c.toast) {
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{c.toast});
    EXPECT_TRUE(app.requests().empty());
    EXPECT_EQ(app.screen(), screen);
    return;
  }
  // The submission uses the same endpoint as the type list; ftype is the chosen type's id from the
  // demo list, and user_id is checked apart from the other fields against the demo account.
  auto requests = app.requestsTo("app/Feedback/get_opiniontype");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(own(requests[0]), (Fields{{"ftype", "3"}, {"opinion", c.text}}));
  EXPECT_EQ(requests[0].fields["user_id"], demo::demoAccount().userId);
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"您的反馈已成功"});
  EXPECT_NE(app.screen(), screen);
}

// Thirty characters is the shortest text accepted and 200 (the counter's limit below) the longest;
// 29 is refused before the network is checked.
INSTANTIATE_TEST_SUITE_P(Rules, FeedbackSubmitTest,
                         ::testing::Values(SubmitCase{"NoType", nullptr, repeated("好", 40), true, "请选择反馈类型"},
                                           SubmitCase{"NoText", "物流配送", "", true, "请填写反馈信息"},
                                           SubmitCase{"TwentyNine", "物流配送", repeated("好", 29), true, "至少30个字"},
                                           SubmitCase{"NoNetwork", "物流配送", repeated("好", 30), false,
                                                      "服务器无响应，请稍后重试"},
                                           SubmitCase{"Thirty", "物流配送", repeated("好", 30), true, nullptr},
                                           SubmitCase{"TwoHundred", "物流配送", repeated("a", 200), true, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a list holding one type whose type_id is 5, ftype is sent as "5", so ftype comes from the
// answer's type_id; a refused submission shows "请求失败" and leaves screen, text and type label as
// they were.
TEST_F(FeedbackTest, ARefusedSubmissionKeepsTextAndType) {
  app.backend().answer("app/Feedback/get_opiniontype",
                       answer(1, "", Value::array({Value{{"type_id", 5}, {"type_name", "其他"}}})));
  chooseType("其他");
  app.backend().answer("app/Feedback/get_opiniontype", answer(0, "提交失败"));
  app.paste("funationTextView", repeated("好", 30));
  forget();
  tapAndWait("submitFeedbackBtnClick");
  EXPECT_EQ(sent("app/Feedback/get_opiniontype").at(0)["ftype"], "5");
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"请求失败"});
  EXPECT_EQ(app.screen(), screen);
  EXPECT_EQ(textView().text(), repeated("好", 30));
  EXPECT_EQ(label("classLab"), "其他");
}

// Typing hides the placeholder and updates the counter to characters over 200; deleting back to
// empty brings the placeholder back.
TEST_F(FeedbackTest, TheCounterThePlaceholderAndTheCut) {
  EXPECT_EQ(label("placeholderLab"), "请留下您的宝贵意见...");
  app.type("funationTextView", "abc");
  EXPECT_EQ(label("placeholderLab"), "");
  EXPECT_EQ(label("textCountLab"), "3/200");
  // Deletes from the end one character at a time, as backspaces would, so every edit goes through
  // the text view's change handling; left - 1 is the index of the last character.
  for (size_t left = 3; left > 0; --left) ui::test::replace(textView(), left - 1, 1, "");
  EXPECT_EQ(label("placeholderLab"), "请留下您的宝贵意见...");
  EXPECT_EQ(label("textCountLab"), "1/200");  // not rewritten for the empty text

  app.paste("funationTextView", repeated("a", 199));
  EXPECT_EQ(label("textCountLab"), "199/200");
  // The emoji is refused whole, with the over-limit toast and no counter change, while the plain
  // paste "bcd" that follows is cut so that only its first character fills the last free place.
  app.paste("funationTextView", "\xF0\x9F\x98\x80");  // an emoji of two units would make 201
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"文字200字以内,您已超限..."});
  EXPECT_EQ(textView().text(), repeated("a", 199));  // never half a character
  EXPECT_EQ(label("textCountLab"), "199/200");
  app.paste("funationTextView", "bcd");
  EXPECT_EQ(textView().text(), repeated("a", 199) + "b");
}

// Return ends editing instead of inserting a line break, and the right bar button, present while
// editing, goes away with it.
TEST_F(FeedbackTest, ReturnEndsEditingInsteadOfALineBreak) {
  app.type("funationTextView", "ab");
  ASSERT_TRUE(screen->navigationItem().rightBarButtonItem());
  ui::test::typeText(textView(), "\n");
  EXPECT_EQ(textView().text(), "ab");
  EXPECT_FALSE(textView().isEditing());
  EXPECT_FALSE(screen->navigationItem().rightBarButtonItem());
}

}  // namespace
