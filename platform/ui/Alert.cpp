/*
 * Implements the three dialogs. An AlertController keeps its actions and text fields. Tapping an
 * enabled action that belongs to it dismisses it if presented and then runs the handler, and its
 * view lists the actions in outlines as activatable items. AlertView and ActionSheet share
 * showOnWindow, which lays the sheet over the whole host window, and tapSheetButton, which calls
 * the delegate's click and then dismissSheet, whose willDismiss and didDismiss calls bracket the
 * removal. Both list their numbered buttons through addButtons.
 */
#include "platform/ui/Alert.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
// Default maps to "", so outlines add no style detail for it.
std::string styleText(AlertActionStyle s) {
  switch (s) {
    case AlertActionStyle::Default: return "";
    case AlertActionStyle::Cancel: return "cancel";
    case AlertActionStyle::Destructive: return "destructive";
  }
  return "";
}

std::shared_ptr<Window> hostWindow() {
  auto& app = Application::shared();
  // The key window is preferred and the application's window is the fallback; either may be null.
  if (auto w = app.keyWindow()) return w;
  return app.window();
}

// Alert views and action sheets share showing and dismissal; only their delegate types differ.
void showOnWindow(View& sheet, const std::shared_ptr<Window>& w, const char* what) {
  if (!w) {
    sys::logf("Warning: no window to show %s on", what);
    return;
  }
  sheet.setFrame(w->bounds());
  // shared_from_this needs the sheet to be owned by a shared_ptr already.
  w->addSubview(sheet.shared_from_this());
}

template <class Sheet>
void dismissSheet(Sheet& sheet, int index) {
  // A sheet that is not in a superview sends no delegate calls, so a second dismissal does
  // nothing.
  if (!sheet.isVisible()) return;
  // The strong reference keeps the sheet alive while its removal may drop its last other owner and
  // the delegate still runs.
  auto keep = sheet.shared_from_this();
  // The delegate is locked once, so both calls go to the same object even if the weak reference
  // expires in between.
  auto d = sheet.delegate();
  if (d) d->willDismissWithButtonIndex(sheet, index);
  sheet.removeFromSuperview();
  if (d) d->didDismissWithButtonIndex(sheet, index);
}

template <class Sheet>
bool tapSheetButton(Sheet& sheet, int index) {
  if (!sheet.isVisible() || index < 0 || index >= sheet.numberOfButtons()) return false;
  auto keep = sheet.shared_from_this();
  if (auto d = sheet.delegate()) d->clickedButtonAtIndex(sheet, index);
  // If the click handler already dismissed the sheet, this call finds it not visible and does
  // nothing.
  sheet.dismissWithClickedButtonIndex(index, true);
  return true;
}

// One line per dialog button, numbered; `tap` is called with the index.
void addButtons(OutlineBuilder& b, const std::vector<std::string>& titles, int cancelIndex,
                const std::function<void(int)>& tap, const std::string& kind) {
  for (size_t i = 0; i < titles.size(); ++i) {
    OutlineItem it;
    it.kind = kind;
    it.texts.push_back(titles[i]);
    it.details.push_back("index=" + std::to_string(i));
    if (static_cast<int>(i) == cancelIndex) it.details.push_back("cancel");
    it.actionable = true;
    int index = static_cast<int>(i);
    // tap and the index are copied, so the item's action outlives this loop.
    it.activate = [tap, index] { tap(index); };
    b.add(std::move(it));
  }
}
}  // namespace

AlertController::AlertController(const std::string& title, const std::string& message, AlertControllerStyle style)
    : message_(message), style_(style) {
  setTitle(title);
  setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void AlertController::addAction(const std::shared_ptr<AlertAction>& action) {
  // Null actions are ignored; the same action may be added twice.
  if (action) actions_.push_back(action);
}

void AlertController::addTextField(const std::function<void(TextField&)>& configure) {
  // In action-sheet style no field is created; only a warning is logged.
  if (style_ != AlertControllerStyle::Alert) {
    sys::log("Warning: text fields can only be added to an alert");
    return;
  }
  auto field = std::make_shared<TextField>(Rect{0, 0, 240, 24});
  if (configure) configure(*field);
  fields_.push_back(field);
  // A field added before the view loads is added by loadView instead.
  if (auto v = viewIfLoaded()) v->addSubview(field);
}

bool AlertController::tapAction(const std::shared_ptr<AlertAction>& action) {
  if (!action || !action->isEnabled()) return false;
  // Only actions added to this alert count.
  if (std::find(actions_.begin(), actions_.end(), action) == actions_.end()) return false;
  // Keeps the controller alive through its dismissal and the handler.
  auto keep = shared_from_this();
  // An alert that is not presented still runs the handler.
  if (presentingViewController()) dismissViewControllerAnimated(true);
  if (auto& h = action->handler()) {
    // The handler runs from a local copy, not through the reference into the action.
    auto handler = h;
    handler(*action);
  }
  return true;
}

bool AlertController::tapAction(const std::string& title) {
  // The first action with that title decides: if it is disabled the answer is false, even when a
  // later action has the same title.
  for (auto& a : actions_)
    if (a->title() == title) return tapAction(a);
  return false;
}

void AlertController::loadView() {
  auto v = std::make_shared<AlertControllerView>(*this);
  v->setFrame(Screen::mainBounds());
  for (auto& f : fields_) v->addSubview(f);
  setView(v);
}

AlertControllerView::AlertControllerView(AlertController& controller) : controller_(&controller) {}

void AlertControllerView::describeOutline(OutlineItem& item) const {
  item.kind = controller_->preferredStyle() == AlertControllerStyle::Alert ? "Alert" : "ActionSheet";
  item.skip = false;
  if (!controller_->title().empty()) item.texts.push_back(controller_->title());
  if (!controller_->message().empty()) item.texts.push_back(controller_->message());
}

void AlertControllerView::outlineChildren(OutlineBuilder& builder) const {
  View::outlineChildren(builder);
  // Items hold weak references, so an outline does not keep the controller or its actions alive;
  // activating an item after either is gone does nothing.
  std::weak_ptr<ViewController> weak = controller_->weak_from_this();
  for (auto& a : controller_->actions()) {
    OutlineItem it;
    it.kind = "AlertAction";
    it.texts.push_back(a->title());
    if (auto s = styleText(a->style()); !s.empty()) it.details.push_back(s);
    if (!a->isEnabled()) it.states.push_back("disabled");
    // A disabled action appears with the "disabled" state and cannot be activated.
    it.actionable = a->isEnabled();
    std::weak_ptr<AlertAction> wa = a;
    it.activate = [weak, wa] {
      auto c = std::dynamic_pointer_cast<AlertController>(weak.lock());
      if (auto action = wa.lock(); c && action) c->tapAction(action);
    };
    builder.add(std::move(it));
  }
}

AlertView::AlertView(const std::string& title, const std::string& message, std::weak_ptr<AlertViewDelegate> delegate,
                     const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : View(Screen::mainBounds()), title_(title), message_(message), delegate_(std::move(delegate)) {
  if (!cancelButtonTitle.empty()) {
    buttons_.push_back(cancelButtonTitle);
    // Without a cancel title the index stays -1 and the other buttons start at 0.
    cancelIndex_ = 0;
  }
  for (auto& t : otherButtonTitles) buttons_.push_back(t);
}

int AlertView::addButtonWithTitle(const std::string& title) {
  buttons_.push_back(title);
  // Returns the new button's index, one less than the count.
  return static_cast<int>(buttons_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<size_t>(index)] : std::string();
}

int AlertView::firstOtherButtonIndex() const {
  // With cancel at 0 the others start at 1: ["Cancel"] alone gives -1, ["Cancel","OK"] gives 1,
  // and ["OK"] without a cancel gives 0.
  int first = cancelIndex_ == 0 ? 1 : 0;
  return first < numberOfButtons() ? first : -1;
}

void AlertView::setAlertViewStyle(AlertViewStyle s) {
  style_ = s;
  // Switching style removes the old fields from the view and forgets them.
  for (auto& f : fields_) f->removeFromSuperview();
  fields_.clear();
  // Default has no field, login-and-password has two, and the other styles have one.
  int count = s == AlertViewStyle::Default ? 0 : s == AlertViewStyle::LoginAndPasswordInput ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    auto f = std::make_shared<TextField>(Rect{0, 0, 240, 24});
    // Secure entry applies to the single secure field, or to the second field of the login pair.
    f->setSecureTextEntry(s == AlertViewStyle::SecureTextInput ||
                          (s == AlertViewStyle::LoginAndPasswordInput && i == 1));
    fields_.push_back(f);
    addSubview(f);
  }
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) const {
  return index >= 0 && index < static_cast<int>(fields_.size()) ? fields_[static_cast<size_t>(index)] : nullptr;
}

void AlertView::show() { showOnWindow(*this, hostWindow(), "an alert view"); }

void AlertView::dismissWithClickedButtonIndex(int index, bool) { dismissSheet(*this, index); }

bool AlertView::tapButton(int index) { return tapSheetButton(*this, index); }

void AlertView::describeOutline(OutlineItem& item) const {
  item.kind = "AlertView";
  item.skip = false;
  if (!title_.empty()) item.texts.push_back(title_);
  if (!message_.empty()) item.texts.push_back(message_);
}

void AlertView::outlineChildren(OutlineBuilder& builder) const {
  View::outlineChildren(builder);
  // const_cast is used only to reach weak_from_this from this const method.
  std::weak_ptr<View> weak = const_cast<AlertView*>(this)->weak_from_this();
  addButtons(
      builder, buttons_, cancelIndex_,
      [weak](int i) {
        if (auto a = std::static_pointer_cast<AlertView>(weak.lock())) a->tapButton(i);
      },
      "AlertButton");
}

ActionSheet::ActionSheet(const std::string& title, std::weak_ptr<ActionSheetDelegate> delegate,
                         const std::string& cancelButtonTitle, const std::string& destructiveButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : View(Screen::mainBounds()), title_(title), delegate_(std::move(delegate)) {
  if (!destructiveButtonTitle.empty()) {
    destructiveIndex_ = 0;
    buttons_.push_back(destructiveButtonTitle);
  }
  // firstOther_ stays -1 when there are no other buttons.
  if (!otherButtonTitles.empty()) firstOther_ = static_cast<int>(buttons_.size());
  for (auto& t : otherButtonTitles) buttons_.push_back(t);
  if (!cancelButtonTitle.empty()) {
    // Example: destructive "Delete", others "A" and "B", cancel "Cancel" give indexes 0, 1, 2, 3,
    // with firstOther_ 1 and cancelIndex_ 3.
    cancelIndex_ = static_cast<int>(buttons_.size());
    buttons_.push_back(cancelButtonTitle);
  }
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<size_t>(index)] : std::string();
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
  // The view's window is used when it has one, else the host window.
  auto w = view ? view->window() : nullptr;
  showOnWindow(*this, w ? w : hostWindow(), "an action sheet");
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool) { dismissSheet(*this, index); }

bool ActionSheet::tapButton(int index) { return tapSheetButton(*this, index); }

void ActionSheet::describeOutline(OutlineItem& item) const {
  item.kind = "LegacyActionSheet";
  item.skip = false;
  if (!title_.empty()) item.texts.push_back(title_);
}

void ActionSheet::outlineChildren(OutlineBuilder& builder) const {
  std::weak_ptr<View> weak = const_cast<ActionSheet*>(this)->weak_from_this();
  addButtons(
      builder, buttons_, cancelIndex_,
      [weak](int i) {
        if (auto a = std::static_pointer_cast<ActionSheet>(weak.lock())) a->tapButton(i);
      },
      "SheetButton");
}

}  // namespace ui
