/*
 * Lays out a dimmed full-screen dialog: a white panel with a title, an orange rule, a message and
 * a grey bar of two buttons. A tap anywhere reaches touchesBegan. showMessage sizes the panel to
 * its text. The first two showTipWithTitle overloads set either both button titles or a single
 * replacement button. The third turns the panel into a trade-password form of fixed height, whose
 * digit field reports every accepted edit to a callback. tipType_ records which mode was set, and
 * older_ turns off the rounding, the highlight images and the panel movement.
 */
#include "shell/TipVC.h"

#include "screenparts/Palette.h"
#include "screenparts/ViewParts.h"

#include "platform/foundation/Text.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screenparts/Wiring.h"

namespace shell {

namespace {

// The trade panel's fixed height; movePanel centres this height on the screen.
constexpr double kTradePanelHeight = 261;
constexpr double kButtonBarHeight = 56;

void roundCorners(ui::View& view, double radius) {
  view.layer().cornerRadius = radius;
  view.layer().masksToBounds = true;
}

// A centred label in the system font of `fontSize`.
screenparts::LabelLook dialogLook(double fontSize) {
  return {.font = ui::Font::systemFont(fontSize), .alignment = ui::TextAlignment::Center};
}

bool onlyDigitsAndLineFeeds(const std::string& text) {
  return text.find_first_not_of("0123456789\n") == std::string::npos;
}

}  // namespace

// The layout the dialog's interface file gives: a white panel with the title, the orange rule,
// the message and a grey bar holding the two buttons.
void TipDialog::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const ui::Rect bounds = ui::Screen::mainBounds();
  view()->setFrame(bounds);
  view()->setBackgroundColor(screenparts::kDimmer);
  const double panelWidth = bounds.width() - 40;

  // The initial panel is 200 high, so the grey bar starts at 200 - 56 = 144.
  auto panel = screenparts::addPart<ui::View>(*view(), tipBGView_, "tipBGView", ui::Rect(20, 150, panelWidth, 200));
  panel->setBackgroundColor(ui::Color::white());
  screenparts::addLabel(*panel, titleLabel_, "titleLabel", {0, 20, panelWidth, 17}, dialogLook(16));
  screenparts::addPart<ui::View>(*panel, orangeView_, "orangeView", ui::Rect(0, 48.5, panelWidth, 0.5))
      ->setBackgroundColor(screenparts::kTipOrange);
  screenparts::LabelLook contentLook = dialogLook(14);
  contentLook.lines = 0;
  screenparts::addLabel(*panel, contentLabel_, "contentLabel", {20, 60, panelWidth - 40, 40}, contentLook);

  grayView_ = std::make_shared<ui::View>(ui::Rect(0, 200 - kButtonBarHeight, panelWidth, kButtonBarHeight));
  grayView_->setOutletName("grayView");
  grayView_->setBackgroundColor(ui::Color::white(0.96));
  panel->addSubview(grayView_);
  auto cancel = screenparts::addPart<ui::Button>(*grayView_, cancelButton_, "cancelButton", ui::Rect(32, 11, 96, 35));
  auto confirm =
      screenparts::addPart<ui::Button>(*grayView_, confirmButton_, "confirmButton", ui::Rect(155, 11, 96, 35));
  confirm->setBackgroundColor(screenparts::kTipOrange);

  roundCorners(*panel, 5);
  roundCorners(*confirm, 15);
  // With older_ set, the cancel button keeps square corners and neither button has a highlighted
  // image.
  if (!older_) {
    roundCorners(*cancel, 15);
    cancel->setBackgroundImage(ui::Image::named("下一步_置灰"), ui::ControlState::Highlighted);
    confirm->setBackgroundImage(ui::Image::named("下一步_置灰"), ui::ControlState::Highlighted);
  }

  // The tap recognizer covers the whole dimmed view; touchesBegan acts only in trade mode.
  auto touch = std::make_shared<ui::TapGestureRecognizer>();
  screenparts::onGesture(*touch, selfAs<TipDialog>(), "touchesBegan", &TipDialog::touchesBegan);
  view()->addGestureRecognizer(touch);
}

// Sizes the message label to its text, then grows the panel so that it fits the fixed title area,
// the label and the button bar.
void TipDialog::showMessage(const std::string& title, const std::string& content) {
  tipType_ = 1;
  auto panel = tipBGView();
  auto contentLabel = this->contentLabel();
  // If the panel or the label is gone, nothing is changed, not even the title.
  if (!panel || !contentLabel) return;
  if (auto t = titleLabel()) t->setText(title);
  ui::Rect frame = contentLabel->frame();
  // The older copy measures the plain text, in the platform's default 12-point font.
  const ui::Font font = ui::Font::systemFont(older_ ? 12 : 14);
  // Empty content measures as 0 high and leaves a panel of 131. Text measuring 34 high gives a
  // panel of 165, with the grey bar at 165 - 56 = 109.
  const double height = content.empty() ? 0 : ui::textSize(content, font, frame.width(), 100).height;
  contentLabel->setFrame({frame.x(), frame.y(), frame.width(), height});
  contentLabel->setText(content);
  contentLabel->setTextAlignment(ui::TextAlignment::Center);
  const ui::Rect panelFrame = panel->frame();
  panel->setFrame({panelFrame.x(), panelFrame.y(), panelFrame.width(), height + 131});
  grayView_->setFrame({0, height + 131 - kButtonBarHeight, panelFrame.width(), kButtonBarHeight});
}

void TipDialog::showTipWithTitle(const std::string& title, const std::string& content, const std::string& cancelTitle,
                                 const std::string& confirmTitle) {
  showMessage(title, content);
  if (auto b = cancelButton()) b->setTitle(cancelTitle);
  if (auto b = confirmButton()) b->setTitle(confirmTitle);
}

// The two standard buttons are hidden and replaced by one 96-wide button at x = 90 in the grey
// bar. Its title is the same one given to the hidden cancel button.
void TipDialog::showTipWithTitle(const std::string& title, const std::string& content, const std::string& buttonTitle) {
  showMessage(title, content);
  if (auto b = cancelButton()) b->setTitle(buttonTitle);
  cancelBtn_ = std::make_shared<ui::Button>(ui::Rect(90, 13, 96, 30));
  cancelBtn_->setOutletName("cancelBtn");
  if (!older_) cancelBtn_->setBackgroundColor(screenparts::kTipOrange);
  cancelBtn_->setTitle(buttonTitle);
  roundCorners(*cancelBtn_, 15);
  grayView_->addSubview(cancelBtn_);
  if (auto b = cancelButton()) b->setHidden(true);
  if (auto b = confirmButton()) b->setHidden(true);
}

// The trade form is built only when older_ is clear and the panel exists. Otherwise only the
// button frames, corners and titles below are changed, and tipType_ keeps its previous value.
void TipDialog::showTipWithTitle(const std::string& title, const std::string& money, const std::string& content,
                                 const std::string&, const std::string& cancelTitle, const std::string& confirmTitle,
                                 Callback callback) {
  auto panel = tipBGView();
  if (!older_ && panel) {
    tipType_ = 2;
    resignObserver_ =
        screenparts::observe("resignFirstResponder", selfAs<TipDialog>(), &TipDialog::isResignFirstResponder);
    currentCallback_ = std::move(callback);
    const double panelWidth = view()->bounds().width() - 40;
    // The grey bar sits at 261 - 56 = 205 in the fixed-height panel.
    panel->setFrame({20, 153, panelWidth, kTradePanelHeight});
    grayView_->setFrame({0, kTradePanelHeight - kButtonBarHeight, panelWidth, kButtonBarHeight});
    if (auto t = titleLabel()) {
      t->setFrame({0, 20, panelWidth, 17});
      t->setText(title);
      t->setTextAlignment(ui::TextAlignment::Center);
    }
    if (auto rule = orangeView()) {
      rule->setFrame({0, 48.5, panelWidth, 0.5});
      rule->setBackgroundColor(screenparts::kTipOrange);
      panel->addSubview(rule);
    }
    // addLabel fills this local weak pointer, while moneyLabel_ keeps the label alive.
    std::weak_ptr<ui::Label> shown;  // the dialog holds it strongly
    moneyLabel_ = screenparts::addLabel(*panel, shown, "moneyLabel", {0, 71, panelWidth, 24}, dialogLook(24));
    moneyLabel_->setText(money);
    if (auto c = contentLabel()) {
      c->setFrame({20, 112.5, panelWidth - 40, 35});
      c->setText(content);
      c->setTextColor(ui::Color::grey());
      c->setTextAlignment(ui::TextAlignment::Center);
      c->setFont(ui::Font::systemFont(13));
      c->setNumberOfLines(0);
      panel->addSubview(c);
    }
    // The password field uses the number pad, has a left padding view of 8 points that ignores
    // touches, and reports its edits through this dialog as its delegate.
    textTradeField_ = std::make_shared<ui::TextField>(ui::Rect(20, 151, panelWidth - 40, 35));
    textTradeField_->setOutletName("textTradeField");
    textTradeField_->setBackgroundColor(ui::Color::white(0.96));
    textTradeField_->setPlaceholder(" 交易密码");
    textTradeField_->setSecureTextEntry(true);
    textTradeField_->setClearButtonMode(ui::TextFieldViewMode::Always);
    auto padding = std::make_shared<ui::View>(ui::Rect(0, 0, 8, 35));
    padding->setUserInteractionEnabled(false);
    textTradeField_->setLeftView(padding);
    textTradeField_->setLeftViewMode(ui::TextFieldViewMode::Always);
    textTradeField_->setKeyboardType(ui::KeyboardType::NumberPad);
    textTradeField_->setDelegate(selfAs<ui::TextFieldDelegate>());
    panel->addSubview(textTradeField_);
  }
  auto confirm = confirmButton();
  auto cancel = cancelButton();
  if (confirm) confirm->setFrame({155, 11, 96, 35});
  if (cancel) cancel->setFrame({32, 11, 96, 35});
  for (const auto& b : {cancel, confirm}) {
    if (b) roundCorners(*b, 17.5);
  }
  if (cancel) cancel->setTitle(cancelTitle);
  if (confirm) confirm->setTitle(confirmTitle);
}

// Only the trade field is filtered. Each insertion may contain only digits and line feeds; a
// deletion's empty replacement passes. The callback receives the whole new text, but only when the
// result is at most 6 long.
bool TipDialog::shouldChangeCharactersInRange(ui::TextField& field, size_t location, size_t length,
                                              const std::string& replacement) {
  if (&field != textTradeField_.get()) return true;
  if (!onlyDigitsAndLineFeeds(replacement)) return false;
  const std::string changed = sys::replaceRange(field.text(), location, length, replacement);
  if (sys::textLength(changed) <= 6) {
    if (currentCallback_) currentCallback_(changed);
    return true;
  }
  // An edit that would go past 6 is cut to 6 without calling the callback. For example, pasting
  // "67" into "12345" leaves "123456".
  field.setText(sys::textPrefix(changed, 6));
  return false;
}

// The animation holds the panel weakly, so a dialog dismissed mid-animation is not kept alive.
// With older_ set, the panel never moves.
void TipDialog::movePanel(double y) {
  if (older_) return;
  const ui::Rect screen = ui::Screen::mainBounds();
  std::weak_ptr<ui::View> weakPanel = tipBGView_;
  ui::animate(0.3, 0, ui::AnimationCurve::EaseInOut, [weakPanel, y, screen] {
    if (auto panel = weakPanel.lock()) panel->setFrame({20, y, screen.width() - 40, kTradePanelHeight});
  });
}

void TipDialog::textFieldDidBeginEditing(ui::TextField&) {
  // While editing, the panel sits 50 points above centre. On a 667-high screen, centred is (667 -
  // 261) / 2 = 203 and editing is 153.
  movePanel((ui::Screen::mainBounds().height() - kTradePanelHeight) / 2 - 50);
}

void TipDialog::animationView() { movePanel((ui::Screen::mainBounds().height() - kTradePanelHeight) / 2); }

bool TipDialog::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  animationView();
  return true;
}

void TipDialog::touchesBegan() {
  // Outside trade mode, taps on the dimmed view do nothing.
  if (tipType_ != 2) return;
  if (textTradeField_) textTradeField_->resignFirstResponder();
  animationView();
}

void TipDialog::isResignFirstResponder() {
  if (older_) return;
  if (textTradeField_) textTradeField_->resignFirstResponder();
  animationView();
}

}  // namespace shell
