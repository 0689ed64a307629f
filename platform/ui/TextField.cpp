/*
 * Editing state of a single-line text field. becomeFirstResponder and resignFirstResponder switch
 * editing_ after consulting the delegate, then send the delegate's did-call, the control event and
 * the notification in a fixed order. replaceCharacters, pressReturn and pressClear are
 * person-level edits, each gated by a delegate question, and each applied text change sends
 * EditingChanged and posts the change notification. The tint resolves from the field's own value,
 * then the shared appearance default, then View.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Outline.h"

namespace ui {

// Consulted by resignFirstResponder so that a forced resign skips the delegate's should-end
// question.
bool isForcingResign();

namespace {
std::optional<Color>& appearanceTint() {
  // One value shared by every field and changed only by the static appearance setters; an empty
  // optional means no default.
  static std::optional<Color> tint;
  return tint;
}

bool modeShows(TextFieldViewMode mode, bool editing) {
  switch (mode) {
    case TextFieldViewMode::Never: return false;
    case TextFieldViewMode::WhileEditing: return editing;
    case TextFieldViewMode::UnlessEditing: return !editing;
    case TextFieldViewMode::Always: return true;
  }
  // Reached only for a value outside the enum, which is never shown.
  return false;
}
}  // namespace

TextField::TextField() = default;

TextField::TextField(const Rect& frame) : Control(frame) {}

// The button also needs non-empty text: with Always and empty text it is hidden.
bool TextField::isClearButtonShown() const { return !text().empty() && modeShows(clearMode_, editing_); }
bool TextField::isLeftViewShown() const { return leftView_ && modeShows(leftMode_, editing_); }
bool TextField::isRightViewShown() const { return rightView_ && modeShows(rightMode_, editing_); }

void TextField::setAppearanceTintColor(const Color& c) { appearanceTint() = c; }
void TextField::resetAppearanceTintColor() { appearanceTint().reset(); }
std::optional<Color> TextField::appearanceTintColor() { return appearanceTint(); }

Color TextField::tintColor() const {
  if (tint_) return *tint_;
  if (appearanceTint()) return *appearanceTint();
  return View::tintColor();
}

bool TextField::becomeFirstResponder() {
  // An editing field answers true without asking the delegate again.
  if (editing_) return true;
  if (!canBecomeFirstResponder()) return false;
  // Keeps the field alive while delegate callbacks run.
  auto keep = weak_from_this().lock();
  auto d = delegate();
  if (d && !d->textFieldShouldBeginEditing(*this)) return false;
  // If the base responder refuses, editing_ stays false and no did-begin or events go out.
  if (!View::becomeFirstResponder()) return false;
  editing_ = true;
  // The text is emptied before textFieldDidBeginEditing, so the delegate already sees it empty;
  // this clear sends no EditingChanged.
  if (clearsOnBegin_) text_.clear();
  if (d) d->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(ControlEvent::EditingDidBegin);
  sys::NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, this);
  return true;
}

bool TextField::resignFirstResponder() {
  // A field that is not editing just resigns in the base class, with no delegate calls or events.
  if (!editing_) return View::resignFirstResponder();
  auto keep = weak_from_this().lock();
  auto d = delegate();
  if (!isForcingResign() && d && !d->textFieldShouldEndEditing(*this)) return false;
  // editing_ is cleared before the callbacks, so they see the field as no longer editing.
  editing_ = false;
  View::resignFirstResponder();
  if (d) d->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(ControlEvent::EditingDidEnd);
  sys::NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, this);
  return true;
}

bool TextField::replaceCharacters(size_t location, size_t length, const std::string& replacement) {
  // An edit begins editing implicitly and fails if that is refused.
  if (!editing_ && !becomeFirstResponder()) return false;
  auto keep = weak_from_this().lock();
  size_t len = text_.length();
  location = std::min(location, len);
  // The range is clamped before the delegate sees it: with a length of 5, location 7 and length 3
  // become 5 and 0, an insertion at the end.
  length = std::min(length, len - location);
  if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, location, length, replacement)) return false;
  text_.replace(location, length, replacement);
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  sys::NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, this);
  return true;
}

bool TextField::pressReturn() {
  if (!editing_) return false;
  auto keep = weak_from_this().lock();
  bool answer = true;
  if (auto d = delegate()) answer = d->textFieldShouldReturn(*this);
  // Without a delegate the answer is yes; editing itself is not ended here.
  if (answer) sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
  return answer;
}

bool TextField::pressClear() {
  // Does not require editing, unlike pressReturn.
  if (text().empty()) return false;
  if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
  text_.clear();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  sys::NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, this);
  return true;
}

bool TextField::acceptsTouches() const { return Control::acceptsTouches(); }

void TextField::performTap() { becomeFirstResponder(); }

void TextField::describeOutline(OutlineItem& item) const {
  Control::describeOutline(item);
  item.kind = "TextField";
  if (secure_) {
    std::string dots;
    // One mask per UTF-16 unit of the text, so the secure text itself never enters the outline.
    for (size_t i = text_.length(); i > 0; --i) dots += "•";
    item.texts.push_back(dots);
    item.states.push_back("secure");
  } else {
    item.texts.push_back(text());
  }
  if (!placeholder_.empty()) item.details.push_back("placeholder=" + quoted(placeholder_));
  if (editing_) item.states.push_back("editing");
}

}  // namespace ui
