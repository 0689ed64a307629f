/*
 * Resolves each button property per control state: setters store into a map keyed by state, and
 * getters resolve a state through lookup, which tries the exact state, then single states taken
 * from its bits, then Normal, then a fallback. The title label and image view are made on first
 * use and refreshed from the current state on every access, so sizeThatFits and describeOutline
 * read what the button shows.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/ui/Outline.h"

namespace ui {

Button::Button(ButtonType type) : type_(type) {}

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {}

template <class T>
T Button::lookup(const std::map<ControlState, T>& m, ControlState s, const T& fallback) {
  auto it = m.find(s);
  if (it != m.end()) return it->second;
  // Combined states fall back to a single one (disabled wins, then selected, then highlighted).
  unsigned bits = static_cast<unsigned>(s);
  // The list order sets the priority. Example: for Selected|Highlighted with only Selected and
  // Normal set, the exact find misses, Disabled is not among the bits, and the Selected value is
  // answered.
  for (ControlState one : {ControlState::Disabled, ControlState::Selected, ControlState::Highlighted})
    if (bits & static_cast<unsigned>(one)) {
      it = m.find(one);
      if (it != m.end()) return it->second;
    }
  it = m.find(ControlState::Normal);
  return it != m.end() ? it->second : fallback;
}

void Button::setTitle(const std::string& title, ControlState state) { titles_[state] = title; }
std::string Button::title(ControlState state) const { return lookup(titles_, state, std::string()); }

void Button::setTitleColor(const Color& color, ControlState state) { titleColors_[state] = color; }
Color Button::titleColor(ControlState state) const {
  // Custom buttons fall back to white and others to the tint colour. The fixed grey is used only
  // for exactly Disabled, not for a combined state that includes it.
  Color fallback = type_ == ButtonType::Custom ? Color::white() : tintColor();
  if (state == ControlState::Disabled && !titleColors_.count(ControlState::Disabled) && type_ != ButtonType::Custom)
    return Color::white(0.4, 0.35);
  return lookup(titleColors_, state, fallback);
}

void Button::setImage(const Image& image, ControlState state) { images_[state] = image; }
Image Button::image(ControlState state) const { return lookup(images_, state, Image()); }

void Button::setBackgroundImage(const Image& image, ControlState state) { backgrounds_[state] = image; }
Image Button::backgroundImage(ControlState state) const { return lookup(backgrounds_, state, Image()); }

std::shared_ptr<Label> Button::titleLabel() const {
  // The font is chosen once by type (18 for Custom, 15 otherwise). Text and colour are reassigned
  // on each call so they follow state changes.
  if (!titleLabel_) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::systemFont(type_ == ButtonType::Custom ? 18 : 15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
  }
  titleLabel_->setText(currentTitle());
  titleLabel_->setTextColor(currentTitleColor());
  return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView() const {
  if (!imageView_) imageView_ = std::make_shared<ImageView>();
  imageView_->setImage(currentImage());
  return imageView_;
}

Size Button::sizeThatFits(Size) const {
  auto label = titleLabel();
  // Example: a 40x18 title, a 20x20 image and insets of 5 on every side give 70x30. The size
  // argument is not used.
  Size t = textSize(label->text(), label->font(), 1e9);
  Size i = currentImage() ? currentImage().size() : Size{};
  return {t.width + i.width + contentInsets_.left + contentInsets_.right,
          std::max(t.height, i.height) + contentInsets_.top + contentInsets_.bottom};
}

void Button::describeOutline(OutlineItem& item) const {
  Control::describeOutline(item);
  item.kind = "Button";
  std::string t = currentTitle();
  if (!t.empty()) item.texts.push_back(t);
  if (auto img = currentImage()) item.details.push_back("image=" + img.text());
  if (auto bg = currentBackgroundImage()) item.details.push_back("background=" + bg.text());
  if (!isUserInteractionEnabled()) item.states.push_back("no-touch");
}

}  // namespace ui
