/*
 * Tests the dialogs: the legacy alert view and action sheet with their delegate calls and button
 * indexes, the alert controller with a disabled action turned on by a text notification, and the
 * call prompt opened by a tel address. Dialogs are found and answered through the test API on the
 * fixture's window. That window shows a plain controller from SetUp, so each test has a presenter
 * on screen.
 */
#include <gtest/gtest.h>

#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/TestApi.h"
#include "tests/ui/UiTestSupport.h"

namespace {

class DialogTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    screen = std::make_shared<ui::ViewController>();
    show(screen);
  }
  std::shared_ptr<ui::ViewController> screen;
};

// One object serves both delegate protocols; the prefix on each calls entry tells which protocol's
// method ran.
class RecordingDelegate : public ui::AlertViewDelegate, public ui::ActionSheetDelegate {
 public:
  void clickedButtonAtIndex(ui::AlertView& a, int i) override { calls.push_back("click " + a.buttonTitleAtIndex(i)); }
  void willDismissWithButtonIndex(ui::AlertView&, int i) override { calls.push_back("will " + std::to_string(i)); }
  void didDismissWithButtonIndex(ui::AlertView&, int i) override { calls.push_back("did " + std::to_string(i)); }
  void clickedButtonAtIndex(ui::ActionSheet& s, int i) override { calls.push_back("sheet " + s.buttonTitleAtIndex(i)); }
  // A sheet's dismissal is not recorded.
  using ui::ActionSheetDelegate::didDismissWithButtonIndex;
  using ui::ActionSheetDelegate::willDismissWithButtonIndex;
  std::vector<std::string> calls;
};

TEST_F(DialogTest, LegacyDialogsNumberTheirButtonsAsThePlatformDoes) {
  auto d = std::make_shared<RecordingDelegate>();
  auto alert = std::make_shared<ui::AlertView>("提示", "支付失败", d, "确定", std::vector<std::string>{"重试"});
  // The cancel title takes index 0, and the other buttons follow from 1.
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
  alert->show();
  EXPECT_TRUE(ui::test::alertAction(*window, "重试"));
  // A tapped button gets the click call, then will and did dismiss with the same index.
  EXPECT_EQ(d->calls, (std::vector<std::string>{"click 重试", "will 1", "did 1"}));
  EXPECT_FALSE(alert->isVisible());

  d->calls.clear();
  auto wait = std::make_shared<ui::AlertView>("正在获取TN,请稍后...", "", d, "");
  wait->show();
  // Dismissing from code skips the click call but still sends will and did with index 0.
  wait->dismissWithClickedButtonIndex(0, false);
  EXPECT_EQ(d->calls, (std::vector<std::string>{"will 0", "did 0"})) << "no click call from code";

  d->calls.clear();
  auto sheet = std::make_shared<ui::ActionSheet>("选择方式", d, "取消", "", std::vector<std::string>{"相机", "相册"});
  // In the sheet, the other buttons come first and the cancel button takes the last index, 2.
  EXPECT_EQ(sheet->cancelButtonIndex(), 2);
  sheet->showInView(screen->view());
  auto shown = ui::test::dialogs(*window);
  ASSERT_EQ(shown.size(), 1u);
  // The empty title argument adds no button, and cancel is listed last.
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"相机", "相册", "取消"}));
  EXPECT_TRUE(ui::test::alertAction(*window, "相册"));
  // Only the click is recorded, because the sheet's dismissal calls go to the base methods.
  EXPECT_EQ(d->calls, (std::vector<std::string>{"sheet 相册"}));
  EXPECT_TRUE(ui::test::dialogs(*window).empty());
}

TEST_F(DialogTest, AlertActionsRunAfterDismissalAndOnlyWhenEnabled) {
  auto alert = ui::AlertController::create("", "请输入要购买的数量", ui::AlertControllerStyle::Alert);
  std::vector<std::string> seen;
  alert->addAction(ui::AlertAction::create("取消", ui::AlertActionStyle::Cancel));
  // The handler reads the alert through the test's shared pointer to check whether it has already
  // been dismissed when the handler runs.
  auto confirm = ui::AlertAction::create("确定", ui::AlertActionStyle::Default, [&](ui::AlertAction&) {
    seen.push_back(alert->presentingViewController() ? "still presented" : "dismissed");
    seen.push_back(alert->textFields()[0]->text());
  });
  confirm->setEnabled(false);
  alert->addAction(confirm);
  alert->addTextField([](ui::TextField& f) {
    f.setPlaceholder("库存量为12");
    f.setKeyboardType(ui::KeyboardType::NumberPad);
  });
  // The observer holds a weak pointer and checks that it still resolves before use, so the stored
  // callback does not keep the alert alive.
  std::weak_ptr<ui::AlertController> weakAlert = alert;
  auto token = sys::NotificationCenter::defaultCenter().addObserver(ui::kTextFieldTextDidChangeNotification,
                                                                    [&](const sys::Notification& n) {
                                                                      auto a = weakAlert.lock();
                                                                      // Enables the last action, confirm, only when the
                                                                      // notification comes from the alert's last field.
                                                                      if (a && n.object == a->textFields().back().get())
                                                                        a->actions().back()->setEnabled(true);
                                                                    });
  screen->presentViewController(alert, true);
  EXPECT_TRUE(alert->wasPresentedAnimated());

  auto shown = ui::test::dialogs(*window);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, "Alert");
  EXPECT_EQ(shown[0].enabled, (std::vector<bool>{true, false}));
  // Confirm is disabled, so the tap is refused and its handler does not run.
  EXPECT_FALSE(ui::test::alertAction(*window, "确定"));
  EXPECT_TRUE(seen.empty());

  // Typing posts the text-change notification, which enables confirm.
  ui::test::typeText(*shown[0].fields[0], "3");
  EXPECT_TRUE(ui::test::alertAction(*window, "确定"));
  // The handler ran after dismissal and could still read the field's text.
  EXPECT_EQ(seen, (std::vector<std::string>{"dismissed", "3"}));
  EXPECT_TRUE(ui::test::dialogs(*window).empty());
  EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// A telephone address offers the call as the phone does: the number, to call or to drop.
TEST_F(DialogTest, ATelephoneAddressOffersACall) {
  auto& application = ui::Application::shared();
  // Two rounds: the first answer drops the call and the second places it; placed is read fresh
  // each round.
  for (const std::string answer : {"取消", "呼叫"}) {
    SCOPED_TRACE(answer);
    const size_t placed = application.placedCalls().size();
    // Opening the address puts up a dialog titled with the number instead of calling right away.
    ASSERT_TRUE(application.openURL("tel:10086"));
    auto shown = ui::test::dialogs(*window);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "10086");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"取消", "呼叫"}));
    EXPECT_TRUE(ui::test::alertAction(*window, answer));
    EXPECT_TRUE(ui::test::dialogs(*window).empty());
    // Only the second answer adds a placed call.
    EXPECT_EQ(application.placedCalls().size(), placed + (answer == "呼叫" ? 1 : 0));
  }
  // The last placed call and the last prompt both carry the number.
  EXPECT_EQ(application.placedCalls().back(), "10086");
  EXPECT_EQ(application.callPrompts().back(), "10086");
}

}  // namespace
