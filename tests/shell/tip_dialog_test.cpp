/*
 * Loads the two tip dialogs at chosen screen sizes and checks their frames, the trade-password
 * field's input limit and the panel's movement while editing. It also checks how the message forms
 * size the panel by their content. The fixture's harness gives each test fresh platform
 * singletons. loaded() sets the screen size before the view loads, so the layout is taken from
 * that size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TestApi.h"
#include "shell/TipVC.h"
#include "testing/AppHarness.h"

namespace {

class TipDialogTest : public ::testing::Test {
 protected:
  template <class Dialog>
  std::shared_ptr<Dialog> loaded(double width, double height) {
    app.setScreenSize(width, height);
    auto dialog = std::make_shared<Dialog>();
    dialog->loadViewIfNeeded();
    return dialog;
  }

  shoptest::AppHarness app;  // a clean process state for the platform singletons
};

TEST_F(TipDialogTest, TradePasswordFormLaysOutAndMovesThePanelOnEachScreen) {
  // Two screen sizes, so every width derived from w is checked against two values.
  for (const auto& [w, h] : {std::pair{320.0, 480.0}, std::pair{375.0, 667.0}}) {
    SCOPED_TRACE(w);
    auto tip = loaded<shell::TipVC>(w, h);
    std::vector<std::string> seen;
    tip->showTipWithTitle("请输入交易密码", "￥12.50", "支付给惠农示范小店", "", "取消", "确定",
                          [&](const std::string& text) { seen.push_back(text); });
    // The six-argument call with a handler gives the form with money label and trade field, type
    // 2.
    EXPECT_EQ(tip->tipType(), 2u);
    // The panel starts at y 153 on both sizes, inset 20 a side: 280 wide on a 320 screen.
    EXPECT_EQ(tip->tipBGView()->frame(), ui::Rect(20, 153, w - 40, 261));
    EXPECT_EQ(tip->titleLabel()->frame(), ui::Rect(0, 20, w - 40, 17));
    EXPECT_EQ(tip->orangeView()->frame(), ui::Rect(0, 48.5, w - 40, 0.5));
    EXPECT_EQ(tip->moneyLabel()->frame(), ui::Rect(0, 71, w - 40, 24));
    EXPECT_EQ(tip->moneyLabel()->text(), "￥12.50");
    EXPECT_EQ(tip->moneyLabel()->font(), ui::Font::systemFont(24));
    EXPECT_EQ(tip->contentLabel()->frame(), ui::Rect(20, 112.5, w - 80, 35));
    auto field = tip->textTradeField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->frame(), ui::Rect(20, 151, w - 80, 35));
    EXPECT_EQ(field->placeholder(), " 交易密码");
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(tip->confirmButton()->frame(), ui::Rect(155, 11, 96, 35));
    EXPECT_EQ(tip->cancelButton()->frame(), ui::Rect(32, 11, 96, 35));
    EXPECT_EQ(tip->cancelButton()->layer().cornerRadius, 17.5);

    ui::clearRecordedAnimations();
    tip->textFieldDidBeginEditing(*field);
    // Editing lifts the centred panel by 50 in one 0.3 s ease-in-out animation: on 480 high, (480
    // - 261) / 2 - 50 = 59.5; on 667 high, 153. Return puts it back at 109.5 or 203.
    EXPECT_EQ(tip->tipBGView()->frame(), ui::Rect(20, (h - 261) / 2 - 50, w - 40, 261));
    ASSERT_EQ(ui::recordedAnimations().size(), 1u);
    EXPECT_EQ(ui::recordedAnimations()[0].duration, 0.3);
    EXPECT_EQ(ui::recordedAnimations()[0].curve, ui::AnimationCurve::EaseInOut);
    tip->textFieldShouldReturn(*field);
    EXPECT_EQ(tip->tipBGView()->frame(), ui::Rect(20, (h - 261) / 2, w - 40, 261));
  }
}

TEST_F(TipDialogTest, TradePasswordTakesAtMostSixDigits) {
  auto tip = loaded<shell::TipVC>(320, 568);
  std::vector<std::string> seen;
  tip->showTipWithTitle("t", "1", "c", "", "取消", "确定", [&](const std::string& text) { seen.push_back(text); });
  auto& field = *tip->textTradeField();
  // Each edit returns whether the field took it. 1234 is taken and a letter refused. 5678 is
  // refused, yet its first two digits fill the field to six, and a seventh digit changes nothing.
  // The handler has seen only 1234.
  EXPECT_TRUE(ui::test::paste(field, "1234"));
  EXPECT_FALSE(ui::test::typeText(field, "a"));
  EXPECT_EQ(field.text(), "1234");
  EXPECT_FALSE(ui::test::paste(field, "5678"));
  EXPECT_EQ(field.text(), "123456");
  EXPECT_EQ(seen, std::vector<std::string>{"1234"});
  EXPECT_FALSE(ui::test::paste(field, "7"));
  EXPECT_EQ(field.text(), "123456");

  ui::test::tap(field);
  EXPECT_TRUE(field.isEditing());
  // Posting resignFirstResponder ends the field's editing.
  sys::NotificationCenter::defaultCenter().post("resignFirstResponder");
  EXPECT_FALSE(field.isEditing());
}

TEST_F(TipDialogTest, MessageFormsSizeThePanelByTheContent) {
  auto tip = loaded<shell::TipVC>(320, 568);
  const std::string content = "您的账户余额不足，请先充值后再支付本次订单的全部金额";
  tip->showTipWithTitle("提示", content, "取消", "确定");
  // The label's height is the text measured at the label's width. Above 17 means it wraps, and the
  // panel is that height plus 131.
  const double width = tip->contentLabel()->frame().width();
  const double height = ui::textSize(content, ui::Font::systemFont(14), width, 100).height;
  EXPECT_GT(height, 17);
  EXPECT_EQ(tip->contentLabel()->frame().height(), height);
  EXPECT_EQ(tip->tipBGView()->frame().height(), height + 131);
  EXPECT_EQ(tip->confirmButton()->title(), "确定");
  EXPECT_EQ(tip->tipType(), 1u);

  // With one button title both pair buttons hide, and a separate 96 by 30 cancelBtn at x 90 sits
  // in the gray view.
  auto single = loaded<shell::TipVC>(320, 568);
  single->showTipWithTitle("提示", "已提交", "知道了");
  EXPECT_TRUE(single->cancelButton()->isHidden());
  EXPECT_TRUE(single->confirmButton()->isHidden());
  ASSERT_NE(single->cancelBtn(), nullptr);
  EXPECT_EQ(single->cancelBtn()->frame(), ui::Rect(90, 13, 96, 30));
  EXPECT_EQ(single->cancelBtn()->title(), "知道了");
  EXPECT_EQ(single->cancelBtn()->backgroundColor(), ui::Color::rgba(240 / 255.0, 117 / 255.0, 51 / 255.0, 1));
  EXPECT_EQ(single->cancelBtn()->superview().get(), single->grayView().get());
}

TEST_F(TipDialogTest, TheOlderCopyHasNoTradeFieldAndNeverMoves) {
  // TipViewController: square cancel corners and confirm radius 15. It is type 0 with no trade
  // field or money label, so the handler must never run and animationView leaves the panel still.
  // Empty content gives a zero-height label and a clear single button.
  auto tip = loaded<shell::TipViewController>(320, 568);
  EXPECT_EQ(tip->cancelButton()->layer().cornerRadius, 0);
  EXPECT_EQ(tip->confirmButton()->layer().cornerRadius, 15);
  const ui::Rect before = tip->tipBGView()->frame();
  tip->showTipWithTitle("t", "1", "c", "", "取消", "确定", [](const std::string&) { FAIL(); });
  EXPECT_EQ(tip->tipType(), 0u);
  EXPECT_EQ(tip->textTradeField(), nullptr);
  EXPECT_EQ(tip->moneyLabel(), nullptr);
  EXPECT_EQ(tip->confirmButton()->frame(), ui::Rect(155, 11, 96, 35));
  tip->animationView();
  EXPECT_EQ(tip->tipBGView()->frame(), before);

  auto single = loaded<shell::TipViewController>(320, 568);
  single->showTipWithTitle("提示", "", "知道了");
  EXPECT_EQ(single->contentLabel()->frame().height(), 0);
  EXPECT_EQ(single->cancelBtn()->backgroundColor(), ui::Color::clear());
}

}  // namespace
