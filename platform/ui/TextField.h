#pragma once
// Single-line text fields with a delegate.
//
// Typing goes through the delegate: the field asks shouldChangeCharactersInRange with the range
// (in UTF-16 units) and the replacement, and applies the edit only when the answer is yes. The
// delegate may set the text itself and answer no. Each applied edit sends EditingChanged and posts
// "UITextFieldTextDidChangeNotification" (object = the field). Setting text from code does neither.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Text.h"

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace ui {

class TextField;

inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

enum class KeyboardType {
  Default,
  ASCIICapable,
  NumbersAndPunctuation,
  URL,
  NumberPad,
  PhonePad,
  NamePhonePad,
  EmailAddress,
  DecimalPad,
};
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Done };
enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };
enum class AutocorrectionType { Default, No, Yes };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  virtual bool textFieldShouldEndEditing(TextField&) { return true; }
  virtual void textFieldDidEndEditing(TextField&) {}
  // Range [location, location + length) in UTF-16 units of the current text.
  virtual bool shouldChangeCharactersInRange(TextField&, size_t /*location*/, size_t /*length*/,
                                             const std::string& /*replacement*/) {
    return true;
  }
  virtual bool textFieldShouldClear(TextField&) { return true; }
  virtual bool textFieldShouldReturn(TextField&) { return true; }
};

class TextField : public Control {
 public:
  TextField();
  explicit TextField(const Rect& frame);

  const std::string& text() const { return text_.text(); }
  void setText(const std::string& t) { text_.set(t); }
  // The text's length in UTF-16 code units.
  size_t textLength() const { return text_.length(); }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& p) { placeholder_ = p; }
  const Font& font() const { return font_; }
  void setFont(const Font& f) { font_ = f; }
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& c) { textColor_ = c; }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool s) { secure_ = s; }
  KeyboardType keyboardType() const { return keyboard_; }
  void setKeyboardType(KeyboardType k) { keyboard_ = k; }
  ReturnKeyType returnKeyType() const { return returnKey_; }
  void setReturnKeyType(ReturnKeyType r) { returnKey_ = r; }
  AutocapitalizationType autocapitalizationType() const { return autocap_; }
  void setAutocapitalizationType(AutocapitalizationType a) { autocap_ = a; }
  AutocorrectionType autocorrectionType() const { return autocorrect_; }
  void setAutocorrectionType(AutocorrectionType a) { autocorrect_ = a; }
  TextBorderStyle borderStyle() const { return border_; }
  void setBorderStyle(TextBorderStyle b) { border_ = b; }
  bool clearsOnBeginEditing() const { return clearsOnBegin_; }
  void setClearsOnBeginEditing(bool c) { clearsOnBegin_ = c; }

  TextFieldViewMode clearButtonMode() const { return clearMode_; }
  void setClearButtonMode(TextFieldViewMode m) { clearMode_ = m; }
  std::shared_ptr<View> leftView() const { return leftView_; }
  void setLeftView(const std::shared_ptr<View>& v) { leftView_ = v; }
  TextFieldViewMode leftViewMode() const { return leftMode_; }
  void setLeftViewMode(TextFieldViewMode m) { leftMode_ = m; }
  std::shared_ptr<View> rightView() const { return rightView_; }
  void setRightView(const std::shared_ptr<View>& v) { rightView_ = v; }
  TextFieldViewMode rightViewMode() const { return rightMode_; }
  void setRightViewMode(TextFieldViewMode m) { rightMode_ = m; }
  // Whether the clear button / side views show now (mode against the editing state).
  bool isClearButtonShown() const;
  bool isLeftViewShown() const;
  bool isRightViewShown() const;

  const Image& background() const { return background_; }
  void setBackground(const Image& i) { background_ = i; }
  const Image& disabledBackground() const { return disabledBackground_; }
  void setDisabledBackground(const Image& i) { disabledBackground_ = i; }

  // The appearance default applies to fields whose own tint is unset.
  static void setAppearanceTintColor(const Color& c);
  static void resetAppearanceTintColor();
  static std::optional<Color> appearanceTintColor();
  Color tintColor() const;
  void setTintColor(const Color& c) { tint_ = c; }

  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }

  bool canBecomeFirstResponder() const override { return isEnabled(); }
  // Asks textFieldShouldBeginEditing, then begins editing: textFieldDidBeginEditing,
  // EditingDidBegin and the begin notification.
  bool becomeFirstResponder() override;
  // Asks textFieldShouldEndEditing (unless forced by endEditing), then ends editing.
  bool resignFirstResponder() override;
  bool isEditing() const { return editing_; }

  // Person-level editing (the drivers in TestApi.h call these). Each answers whether the edit
  // was applied. The range is clamped to the text and widened to whole characters.
  bool replaceCharacters(size_t location, size_t length, const std::string& replacement);
  // The return key: asks textFieldShouldReturn, then sends EditingDidEndOnExit.
  bool pressReturn();
  // The clear button: asks textFieldShouldClear, then empties the text.
  bool pressClear();

  bool acceptsTouches() const override;
  // A tap focuses the field.
  void performTap() override;
  void describeOutline(OutlineItem& item) const override;

 private:
  sys::EditableText text_;
  std::string placeholder_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Natural;
  bool secure_ = false;
  KeyboardType keyboard_ = KeyboardType::Default;
  ReturnKeyType returnKey_ = ReturnKeyType::Default;
  AutocapitalizationType autocap_ = AutocapitalizationType::Sentences;
  AutocorrectionType autocorrect_ = AutocorrectionType::Default;
  TextBorderStyle border_ = TextBorderStyle::None;
  bool clearsOnBegin_ = false;
  TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
  std::shared_ptr<View> leftView_;
  TextFieldViewMode leftMode_ = TextFieldViewMode::Never;
  std::shared_ptr<View> rightView_;
  TextFieldViewMode rightMode_ = TextFieldViewMode::Never;
  Image background_;
  Image disabledBackground_;
  std::optional<Color> tint_;
  std::weak_ptr<TextFieldDelegate> delegate_;
  bool editing_ = false;
};

}  // namespace ui
