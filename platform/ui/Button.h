#pragma once
// Buttons with per-state title, title colour, image and background image.
//
// Per-state values fall back to the normal state's value when a state has none of its own.
// A category may attach data to a button through View::associated(key): the press-debounce
// helper keeps its callback under "action" and its last accepted press (int64 ms) under
// "lastPressedTime".
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::Custom);
  explicit Button(const Rect& frame, ButtonType type = ButtonType::Custom);
  static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom) { return std::make_shared<Button>(type); }

  ButtonType buttonType() const { return type_; }

  void setTitle(const std::string& title, ControlState state = ControlState::Normal);
  std::string title(ControlState state = ControlState::Normal) const;
  void setTitleColor(const Color& color, ControlState state = ControlState::Normal);
  Color titleColor(ControlState state = ControlState::Normal) const;
  void setImage(const Image& image, ControlState state = ControlState::Normal);
  Image image(ControlState state = ControlState::Normal) const;
  void setBackgroundImage(const Image& image, ControlState state = ControlState::Normal);
  Image backgroundImage(ControlState state = ControlState::Normal) const;

  // The values for the current state.
  std::string currentTitle() const { return title(state()); }
  Color currentTitleColor() const { return titleColor(state()); }
  Image currentImage() const { return image(state()); }
  Image currentBackgroundImage() const { return backgroundImage(state()); }

  // The title label carries the font (and alignment, lines); its text follows the current title.
  std::shared_ptr<Label> titleLabel() const;
  std::shared_ptr<ImageView> imageView() const;

  const EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(const EdgeInsets& i) { contentInsets_ = i; }
  const EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(const EdgeInsets& i) { titleInsets_ = i; }
  const EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(const EdgeInsets& i) { imageInsets_ = i; }
  bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool a) { adjustsWhenHighlighted_ = a; }
  bool showsTouchWhenHighlighted() const { return showsTouch_; }
  void setShowsTouchWhenHighlighted(bool s) { showsTouch_ = s; }

  Size sizeThatFits(Size size) const override;
  void describeOutline(OutlineItem& item) const override;

 private:
  template <class T>
  static T lookup(const std::map<ControlState, T>& m, ControlState s, const T& fallback);

  ButtonType type_;
  std::map<ControlState, std::string> titles_;
  std::map<ControlState, Color> titleColors_;
  std::map<ControlState, Image> images_;
  std::map<ControlState, Image> backgrounds_;
  mutable std::shared_ptr<Label> titleLabel_;
  mutable std::shared_ptr<ImageView> imageView_;
  EdgeInsets contentInsets_;
  EdgeInsets titleInsets_;
  EdgeInsets imageInsets_;
  bool adjustsWhenHighlighted_ = true;
  bool showsTouch_ = false;
};

}  // namespace ui
