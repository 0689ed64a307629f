/*
 * Implements an editable text view whose editing session is tied to the app-wide first responder
 * held by View. becomeFirstResponder and resignFirstResponder set and clear editing_ around the
 * base responder calls and ask the weakly held delegate to approve before each change.
 * replaceCharacters starts editing when needed, clamps the range, lets the delegate veto, applies
 * the edit, then reports it to the delegate and posts a notification. Forced resigns from
 * View::endEditing skip the delegate's veto.
 */
#include "platform/ui/TextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Outline.h"

namespace ui {

// Defined in View.cpp; true only while View::endEditing(true) is resigning the first responder.
bool isForcingResign();

TextView::TextView() = default;

TextView::TextView(const Rect& frame) : View(frame) {}

bool TextView::becomeFirstResponder() {
  // An active session counts as success, so repeated taps don't call the delegate again.
  if (editing_) return true;
  if (!editable_ || !acceptsTouches()) return false;
  // Holds a strong reference for the duration, in case a delegate callback drops the last other
  // owner of this view.
  auto keep = weak_from_this().lock();
  auto d = delegate();
  if (d && !d->textViewShouldBeginEditing(*this)) return false;
  // Can still fail if the current first responder refuses to resign; editing_ is then left false.
  if (!View::becomeFirstResponder()) return false;
  editing_ = true;
  if (d) d->textViewDidBeginEditing(*this);
  return true;
}

bool TextView::resignFirstResponder() {
  if (!editing_) return View::resignFirstResponder();
  auto keep = weak_from_this().lock();
  auto d = delegate();
  // A forced resign ends editing even if the delegate would refuse.
  if (!isForcingResign() && d && !d->textViewShouldEndEditing(*this)) return false;
  // editing_ is cleared before the base resign and the did-end callback, so both already see the
  // view as not editing.
  editing_ = false;
  View::resignFirstResponder();
  if (d) d->textViewDidEndEditing(*this);
  return true;
}

bool TextView::replaceCharacters(size_t location, size_t length, const std::string& replacement) {
  if (!editing_ && !becomeFirstResponder()) return false;
  auto keep = weak_from_this().lock();
  size_t len = text_.length();
  // Clamps the range to the text. Example: with length 5, location 8 and length 3 become location
  // 5 and length 0, which appends.
  location = std::min(location, len);
  length = std::min(length, len - location);
  auto d = delegate();
  if (d && !d->shouldChangeTextInRange(*this, location, length, replacement)) return false;
  // The delegate may have ended editing (a "\n" that resigns); the edit still applies.
  text_.replace(location, length, replacement);
  if (d) d->textViewDidChange(*this);
  sys::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, this);
  return true;
}

// The tap's result is dropped; a read-only or hidden view just stays as it was.
void TextView::performTap() { becomeFirstResponder(); }

void TextView::describeOutline(OutlineItem& item) const {
  View::describeOutline(item);
  item.kind = "TextView";
  item.skip = false;
  item.texts.push_back(text());
  if (editing_) item.states.push_back("editing");
  if (!editable_) item.states.push_back("read-only");
  // The line is always kept (skip is false) but is actionable only when a tap could start editing.
  item.actionable = editable_ && acceptsTouches();
}

}  // namespace ui
