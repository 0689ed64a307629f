/*
 * Tests of the text outline that lists a window's views for a terminal: which elements are
 * numbered, how dialogs and overlays lead the list, and how paging views mark or collapse pages.
 * It also covers how findItem and partMatches resolve a query by number, outlet name, action, text
 * or placeholder, and how outside text is escaped. Screens are built in code (FormVC,
 * showPagingView) and shown in the fixture's window. The tests then compare outline strings, look
 * up items and tap them through ui::test::tapItem.
 */
#include <gtest/gtest.h>

#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/TextField.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// A small sign-in form built in code.
class FormVC : public ui::ViewController {
 public:
  // Builds one of each element the outline treats differently: a plain label, named fields, a
  // secure field, a button with an action, a disabled button known only by tag 7, and a hidden
  // label.
  void viewDidLoad() override {
    setTitle("登录");
    auto title = std::make_shared<ui::Label>(ui::Rect{0, 70, 320, 20});
    title->setText("欢迎");
    view()->addSubview(title);
    auto field = std::make_shared<ui::TextField>(ui::Rect{10, 100, 300, 30});
    field->setOutletName("userNameTextField");
    field->setPlaceholder("手机号");
    view()->addSubview(field);
    auto secret = std::make_shared<ui::TextField>(ui::Rect{10, 140, 300, 30});
    secret->setOutletName("passwordTextField");
    secret->setSecureTextEntry(true);
    // A secure field's text is printed as one bullet per character, so "abc" shows as three
    // bullets with a secure mark.
    secret->setText("abc");
    view()->addSubview(secret);
    login = ui::Button::create();
    login->setOutletName("loginBtn");
    login->setTitle("登录");
    // The selector name "login:" is what the outline prints as action= and one of the texts a
    // query can match; the block counts taps in logins.
    login->addTarget(
        this, "login:", [this](ui::Control&) { ++logins; }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(login);
    auto sms = ui::Button::create();
    sms->setTag(7);
    sms->setTitle("获取验证码");
    // Disabled, this button is listed but unnumbered, and tapItem refuses it.
    sms->setEnabled(false);
    view()->addSubview(sms);
    auto hiddenTip = std::make_shared<ui::Label>();
    hiddenTip->setOutletName("tipLabel");
    hiddenTip->setHidden(true);
    view()->addSubview(hiddenTip);
  }
  std::shared_ptr<ui::Button> login;
  int logins = 0;
};

class OutlineTest : public uitest::UiTest {
 protected:
  // A shown screen with a 100x50 paging scroll view "pages", three pages wide.
  std::shared_ptr<ui::ScrollView> showPagingView() {
    // A 100-wide view with 300 of content gives three pages at offsets 0, 100 and 200.
    auto vc = std::make_shared<ui::ViewController>();
    show(vc);
    auto pages = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 100, 50});
    pages->setOutletName("pages");
    pages->setPagingEnabled(true);
    pages->setContentSize({300, 50});
    vc->view()->addSubview(pages);
    return pages;
  }
};

TEST_F(OutlineTest, NumbersWhatAPersonCanActOnAndPutsDialogsAndOverlaysFirst) {
  auto root = std::make_shared<ui::ViewController>();
  auto nav = ui::NavigationController::create(root);
  show(nav);
  auto form = std::make_shared<FormVC>();
  nav->pushViewController(form, true);

  // Only elements a person can act on get [n], counted from 1 in list order. The back button is 1
  // and the login button 4, while labels and disabled or hidden elements stay unnumbered.
  EXPECT_EQ(ui::outline(window),
            "NavigationBar \"登录\"\n"
            "  [1] BackButton \"返回\"\n"
            "Label \"欢迎\"\n"
            "[2] TextField userNameTextField \"\" placeholder=\"手机号\"\n"
            "[3] TextField passwordTextField \"•••\" secure\n"
            "[4] Button loginBtn \"登录\" action=login:\n"
            "Button #7 \"获取验证码\" disabled\n"
            "Label tipLabel \"\" hidden\n");

  auto items = ui::outlineItems(*window);
  // A number, an outlet name, an action and a title all resolve to item 4. "登录" is also the
  // navigation bar's title, yet the query resolves to the numbered button.
  for (const char* query : {"4", "loginBtn", "login:", "登录"}) {
    auto* item = ui::findItem(items, query);
    ASSERT_NE(item, nullptr) << query;
    EXPECT_EQ(item->number, 4) << query;
  }
  EXPECT_EQ(ui::findItem(items, "9"), nullptr);
  EXPECT_TRUE(ui::test::tapItem(*window, "login:"));
  EXPECT_EQ(form->logins, 1);
  EXPECT_FALSE(ui::test::tapItem(*window, "#7")) << "a disabled button is not actionable";

  auto alert = ui::AlertController::create("验证手机号", "", ui::AlertControllerStyle::Alert);
  alert->addTextField([](ui::TextField& f) { f.setPlaceholder("验证码"); });
  alert->addAction(ui::AlertAction::create("取消", ui::AlertActionStyle::Cancel));
  auto confirm = ui::AlertAction::create("确认", ui::AlertActionStyle::Default);
  confirm->setEnabled(false);
  alert->addAction(confirm);
  form->presentViewController(alert, true);
  // A HUD in Text mode is listed as a Toast carrying its details text.
  auto hud = ui::ProgressHUD::showHUDAddedTo(window, false);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setDetailsLabelText("请输入验证码");

  auto text = ui::outline(window);
  // With the alert and the toast up, they come before the screen, and numbering restarts at 1
  // inside the alert. The disabled confirm action stays unnumbered.
  EXPECT_EQ(text.substr(0, text.find("NavigationBar")),
            "Toast \"请输入验证码\"\n"
            "Alert \"验证手机号\"\n"
            "  [1] TextField \"\" placeholder=\"验证码\"\n"
            "  [2] AlertAction \"取消\" cancel\n"
            "  AlertAction \"确认\" disabled\n");
  EXPECT_NE(text.find("\nTextField userNameTextField"), std::string::npos) << "the screen is listed, unnumbered";
  // Tapping the cancel action dismisses the alert, leaving neither the form nor the navigation
  // controller presenting anything.
  EXPECT_TRUE(ui::test::tapItem(*window, "取消"));
  EXPECT_EQ(form->presentedViewController(), nullptr);
  EXPECT_EQ(nav->presentedViewController(), nullptr);
}

// Outside texts (goods names, "msg" answers, picture addresses) reach the terminal through the
// outline: no control character may get there raw.
TEST(OutlineQuoting, EscapesEveryControlCharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::string quotedText;   // quoted(): with backslash and double quote escaped
    std::string escapedText;  // escapeControls(): control characters only
  };
  // The NUL case is built with an explicit length of 4 so the embedded zero byte stays part of the
  // string.
  const Case cases[] = {
      {"plain and CJK", "大米 10kg", "\"大米 10kg\"", "大米 10kg"},
      {"line breaks", "a\nb\rc\td", "\"a\\nb\\rc\\td\"", "a\\nb\\rc\\td"},
      {"escape sequence", "\x1b[2J\x1b]0;x\x07", "\"\\e[2J\\e]0;x\\u0007\"", "\\e[2J\\e]0;x\\u0007"},
      {"other C0 and DEL", std::string("a\0b\x7f", 4), "\"a\\u0000b\\u007f\"", "a\\u0000b\\u007f"},
      {"C1 controls",
       "x\xc2\x9b"
       "31m\xc2\x85",
       "\"x\\u009b31m\\u0085\"", "x\\u009b31m\\u0085"},
      {"line separators",
       "a\xe2\x80\xa8"
       "b\xe2\x80\xa9",
       "\"a\\u2028b\\u2029\"", "a\\u2028b\\u2029"},
      {"quotes and backslash", "say \"hi\" \\n", "\"say \\\"hi\\\" \\\\n\"", "say \"hi\" \\n"},
      {"other symbols stay", "¥12.50 – “好”", "\"¥12.50 – “好”\"", "¥12.50 – “好”"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::quoted(c.text), c.quotedText);
    EXPECT_EQ(ui::escapeControls(c.text), c.escapedText);
  }

  // Details and names carry outside texts too.
  ui::OutlineItem item;
  // line() writes the kind, the name, the quoted texts and then the details. The name and details
  // are escaped but not quoted, so a newline in a name cannot start a fake numbered line.
  item.kind = "Image";
  item.name = "pic\n[1] Button";
  item.details = {"image=http://x/\x1b[1m.png"};
  item.texts = {"a\nb"};
  EXPECT_EQ(item.line(), "Image pic\\n[1] Button \"a\\nb\" image=http://x/\\e[1m.png");
}

TEST_F(OutlineTest, PagingViewsMarkThePageInFrontAndOffsetsNeverReadMinusZero) {
  auto pages = showPagingView();
  for (int i = 0; i < 3; ++i) {
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{100.0 * i, 0, 100, 50});
    picture->setOutletName("page" + std::to_string(i));
    pages->addSubview(picture);
  }

  // An offset of 100 puts page 1 in front: the scroll view reports page=1, and only the image on
  // page 1 is marked front. The -0.0 prints as 0.
  pages->setContentOffset({100, -0.0});
  std::string text = ui::outline(*pages);
  EXPECT_NE(text.find("ScrollView pages offset=100,0 content=300x50 page=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Image page1 image=none front\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("page0 image=none front"), std::string::npos) << text;
  EXPECT_EQ(text.find("page2 image=none front"), std::string::npos) << text;

  // A y offset of 1e-12 also prints as 0, and offset 0 makes page 0 the front page.
  pages->setContentOffset({-0.0, 1e-12});
  text = ui::outline(*pages);
  EXPECT_NE(text.find("offset=0,0 "), std::string::npos) << text;
  EXPECT_NE(text.find("Image page0 image=none front\n"), std::string::npos) << text;
  EXPECT_EQ(ui::numberText(-0.0), "0");
  EXPECT_EQ(ui::numberText(-2.5), "-2.5");
}

// A paging view whose pages hold several elements (an order centre's lists) lists only the pages
// in view; a page wholly out of view is one line and nothing on it is numbered or found.
TEST_F(OutlineTest, PagesWhollyOutOfViewAreOneLineAndNothingOnThemIsFound) {
  // Two pages each hold a label and a button, both buttons named payBtn. A lone image at x = 200
  // fills the third page.
  auto pages = showPagingView();
  int taps[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    auto page = std::make_shared<ui::View>(ui::Rect{100.0 * i, 0, 100, 50});
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 20});
    label->setText(i == 0 ? "第一页" : "第二页");
    page->addSubview(label);
    auto button = ui::Button::create();
    button->setOutletName("payBtn");
    button->setTitle(i == 0 ? "去支付" : "取消订单");
    button->addTarget(
        this, "pay:", [&taps, i](ui::Control&) { ++taps[i]; }, ui::ControlEvent::TouchUpInside);
    page->addSubview(button);
    pages->addSubview(page);
  }
  auto picture = std::make_shared<ui::ImageView>(ui::Rect{200, 0, 100, 50});
  picture->setOutletName("picture");
  pages->addSubview(picture);

  struct Case {
    double offset;
    std::string listed;   // the lines below the scroll view's
    const char* payText;  // what "payBtn" finds; null: nothing numbered
    std::vector<std::string> notFound;
  };
  // At 0 and 100 the other page collapses to "Page n out of view", while the lone image is listed
  // as itself even out of view. At 50 both pages show, numbered 1 and 2, and payBtn finds the
  // first. At 200 both pages collapse, the image is front, and nothing named payBtn is found.
  const Case cases[] = {
      {0,
       "  Label \"第一页\"\n  [1] Button payBtn \"去支付\" action=pay:\n  Page 1 out of view\n  Image picture "
       "image=none\n",
       "去支付",
       {"取消订单", "第二页"}},
      {100,
       "  Page 0 out of view\n  Label \"第二页\"\n  [1] Button payBtn \"取消订单\" action=pay:\n  Image picture "
       "image=none\n",
       "取消订单",
       {"去支付", "第一页"}},
      {50,  // between two pages: both are partly in view
       "  Label \"第一页\"\n  [1] Button payBtn \"去支付\" action=pay:\n  Label \"第二页\"\n"
       "  [2] Button payBtn \"取消订单\" action=pay:\n  Image picture image=none\n",
       "去支付",
       {}},
      {200,
       "  Page 0 out of view\n  Page 1 out of view\n  Image picture image=none front\n",
       nullptr,
       {"去支付", "取消订单", "第一页"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    pages->setContentOffset({c.offset, 0});
    std::string text = ui::outline(*pages);
    // Dropping the first line removes the scroll view's own line, which carries the offset and
    // page.
    EXPECT_EQ(text.substr(text.find('\n') + 1), c.listed);
    auto items = ui::outlineItems(*window);
    const ui::OutlineItem* pay = ui::findItem(items, "payBtn");
    if (c.payText) {
      ASSERT_TRUE(pay);
      EXPECT_EQ(pay->texts, std::vector<std::string>{c.payText});
    } else {
      EXPECT_EQ(pay, nullptr);
    }
    for (const auto& hidden : c.notFound) EXPECT_EQ(ui::findItem(items, hidden), nullptr) << hidden;
  }
  // After the last case the offset is 200, so the second page's button cannot be tapped and its
  // count stays 0.
  EXPECT_FALSE(ui::test::tapItem(*window, "取消订单"));
  EXPECT_EQ(taps[1], 0);

  // Without paging every page is listed, as in any scroll view.
  pages->setPagingEnabled(false);
  // Turning paging off lists the contents of the out-of-view page again.
  EXPECT_NE(ui::outline(*pages).find("取消订单"), std::string::npos);
}

// Digits name a numbered element; digits that number none (an order number, one too long for a
// number) are matched as a text.
TEST_F(OutlineTest, DigitsThatNumberNoElementAreMatchedAsAText) {
  auto vc = std::make_shared<ui::ViewController>();
  show(vc);
  auto order = std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 20});
  order->setText("7100000018");
  vc->view()->addSubview(order);
  auto button = ui::Button::create();
  button->setTitle("1");
  button->addTarget(
      this, "go:", [](ui::Control&) {}, ui::ControlEvent::TouchUpInside);
  vc->view()->addSubview(button);
  auto items = ui::outlineItems(*window);
  struct Case {
    const char* query;
    std::shared_ptr<ui::View> expected;
  };
  // "1" is both the button's number and its title. 7100000018 exceeds any int, so it can only
  // match a text, and it matches the label whole. "100000018" fits an int but numbers nothing and
  // is only part of the label. "2" numbers nothing and appears in no text.
  const Case cases[] = {
      {"1", button},           // the number 1
      {"7100000018", order},   // more than any int
      {"100000018", nullptr},  // only a part of the text's number
      {"71000000180000000000000", nullptr},
      {"2", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const ui::OutlineItem* item = ui::findItem(items, c.query);
    EXPECT_EQ(item ? item->view.lock() : nullptr, c.expected);
  }
}

// A field is named by its placeholder too: a dialog's field has no outlet name.
TEST_F(OutlineTest, FindsAFieldByItsPlaceholderAfterNamesAndTexts) {
  auto vc = std::make_shared<ui::ViewController>();
  show(vc);
  auto quantity = std::make_shared<ui::TextField>(ui::Rect{0, 0, 100, 30});
  quantity->setPlaceholder("库存量为\"120\"");
  vc->view()->addSubview(quantity);
  auto note = std::make_shared<ui::Label>(ui::Rect{0, 40, 100, 20});
  note->setText("备注");
  vc->view()->addSubview(note);
  auto remark = std::make_shared<ui::TextField>(ui::Rect{0, 70, 100, 30});
  remark->setPlaceholder("备注");
  vc->view()->addSubview(remark);

  auto items = ui::outlineItems(*window);
  struct Case {
    const char* query;
    std::shared_ptr<ui::View> expected;
  };
  // The placeholder is matched as written, quotes included, not in its escaped outline form, and
  // only whole. With a label and a placeholder both reading "备注", the label is found.
  const Case cases[] = {
      {"库存量为\"120\"", quantity},  // whole, with a quote that the outline escapes
      {"库存量", nullptr},            // only a part
      {"备注", note},                 // a shown text wins over a placeholder
      {"placeholder", nullptr},       // the detail's key is no part of the placeholder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const ui::OutlineItem* item = ui::findItem(items, c.query);
    EXPECT_EQ(item ? item->view.lock() : nullptr, c.expected);
  }
}

// Only a whole name names an element; the elements that hold it as a part are the candidates.
TEST_F(OutlineTest, AnElementIsNamedWholeAndPartsAreOnlyCandidates) {
  auto vc = std::make_shared<ui::ViewController>();
  show(vc);
  auto addButton = [&](const std::string& title) {
    auto button = ui::Button::create();
    button->setTitle(title);
    button->addTarget(
        this, "go:", [](ui::Control&) {}, ui::ControlEvent::TouchUpInside);
    vc->view()->addSubview(button);
    return button;
  };
  auto add = addButton("加入购物车");
  auto pay = addButton("购物车结算");
  auto order = std::make_shared<ui::Label>(ui::Rect{0, 0, 200, 20});
  order->setText("订单号：7100000020");
  vc->view()->addSubview(order);
  auto field = std::make_shared<ui::TextField>(ui::Rect{0, 40, 100, 30});
  field->setPlaceholder("请输入购物车数量");
  vc->view()->addSubview(field);

  auto items = ui::outlineItems(*window);
  struct Case {
    const char* query;
    std::shared_ptr<ui::View> named;
    std::vector<std::shared_ptr<ui::View>> parts;
  };
  // partMatches returns the numbered elements whose text or placeholder contains the query, in
  // list order. A whole number inside a longer text names that label, but an unnumbered label is
  // never a candidate.
  const Case cases[] = {
      {"购物车", nullptr, {add, pay, field}},
      {"加入购物车", add, {add}},
      {"7100000020", order, {}},  // an order number names the text that holds it
      {"71000000", nullptr, {}},  // a part of a number is no number
      {"订单号", nullptr, {}},    // a text that is not numbered is no candidate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const ui::OutlineItem* item = ui::findItem(items, c.query);
    EXPECT_EQ(item ? item->view.lock() : nullptr, c.named);
    std::vector<std::shared_ptr<ui::View>> parts;
    // Items hold weak references to their views, so each one is locked before comparing.
    for (const ui::OutlineItem* part : ui::partMatches(items, c.query)) parts.push_back(part->view.lock());
    EXPECT_EQ(parts, c.parts);
  }
}

}  // namespace
