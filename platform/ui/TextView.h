/*
 * Declares the text view and its delegate protocol. The view keeps its text in a sys::EditableText
 * and holds the delegate only weakly, so the delegate's owner decides how long it lives. Every
 * delegate hook has a default that allows the change or does nothing, so a delegate overrides only
 * what it needs. Editing state and edits are driven by the methods implemented in TextView.cpp.
 */
#pragma once
// Multi-line editable text with a delegate. Edits go through shouldChangeTextInRange (UTF-16
// range) and are applied only on yes; each applied edit calls textViewDidChange.
#include <memory>
#include <string>

#include "platform/foundation/Text.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace ui {

class TextView;

// Posted after every applied replaceCharacters edit, with the view as the notification's object.
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

// Every should-hook returns true by default, so an empty delegate never vetoes.
class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  virtual bool textViewShouldBeginEditing(TextView&) { return true; }
  virtual void textViewDidBeginEditing(TextView&) {}
  virtual bool textViewShouldEndEditing(TextView&) { return true; }
  virtual void textViewDidEndEditing(TextView&) {}
  virtual bool shouldChangeTextInRange(TextView&, size_t /*location*/, size_t /*length*/,
                                       const std::string& /*replacement*/) {
    return true;
  }
  virtual void textViewDidChange(TextView&) {}
};

class TextView : public View {
 public:
  TextView();
  explicit TextView(const Rect& frame);

  const std::string& text() const { return text_.text(); }
  // Sets the text directly: no delegate check, no textViewDidChange and no notification, and no
  // editing session is needed.
  void setText(const std::string& t) { text_.set(t); }
  // The text's length in UTF-16 code units.
  size_t textLength() const { return text_.length(); }
  const Font& font() const { return font_; }
  void setFont(const Font& f) { font_ = f; }
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& c) { textColor_ = c; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a; }
  bool isEditable() const { return editable_; }
  void setEditable(bool e) { editable_ = e; }
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool s) { selectable_ = s; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool s) { scrollEnabled_ = s; }
  KeyboardType keyboardType() const { return keyboard_; }
  void setKeyboardType(KeyboardType k) { keyboard_ = k; }
  ReturnKeyType returnKeyType() const { return returnKey_; }
  void setReturnKeyType(ReturnKeyType r) { returnKey_ = r; }

  // Null once the delegate object has been destroyed; callers check it before each call.
  std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
  // Stored weakly, so the view never keeps its delegate alive.
  void setDelegate(std::weak_ptr<TextViewDelegate> d) { delegate_ = std::move(d); }

  // A selectable but non-editable view passes this check, yet TextView::becomeFirstResponder still
  // returns false for it because it requires editable_.
  bool canBecomeFirstResponder() const override { return editable_ || selectable_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isEditing() const { return editing_; }

  // Person-level editing; answers whether the edit was applied.
  bool replaceCharacters(size_t location, size_t length, const std::string& replacement);

  void performTap() override;
  void describeOutline(OutlineItem& item) const override;

 private:
  // Holds the string; its length() counts UTF-16 code units, which is the unit of every location
  // and length passed to replaceCharacters and the delegate.
  sys::EditableText text_;
  Font font_ = Font::systemFont(12);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Natural;
  bool editable_ = true;
  bool selectable_ = true;
  bool scrollEnabled_ = true;
  KeyboardType keyboard_ = KeyboardType::Default;
  ReturnKeyType returnKey_ = ReturnKeyType::Default;
  std::weak_ptr<TextViewDelegate> delegate_;
  // True from a successful becomeFirstResponder until resignFirstResponder succeeds.
  bool editing_ = false;
};

}  // namespace ui
