#pragma once
// The base view. Views are always held by std::shared_ptr; a view keeps its subviews strongly
// and its superview weakly.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Color.h"

namespace ui {

class GestureRecognizer;
class OutlineBuilder;
struct OutlineItem;
class Window;

enum class ContentMode {
  ScaleToFill,
  ScaleAspectFit,
  ScaleAspectFill,
  Redraw,
  Center,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
};

// The layer's drawing properties. `masksToBounds` is the view's clipsToBounds.
struct Layer {
  double cornerRadius = 0;
  bool masksToBounds = false;
  double borderWidth = 0;
  Color borderColor = Color::black();
};

class View : public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(const Rect& frame);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Geometry. The frame is the bounding box of the bounds around the centre after the
  // transform; setting the frame sets the centre and the bounds size.
  Rect frame() const;
  void setFrame(const Rect& frame);
  Rect bounds() const { return {boundsOrigin_, boundsSize_}; }
  void setBounds(const Rect& bounds);
  Point center() const { return center_; }
  void setCenter(Point c) { center_ = c; }
  const Transform& transform() const { return transform_; }
  void setTransform(const Transform& t) { transform_ = t; }
  // Converts a point or rect in this view's bounds to `other`'s (null: the window's).
  Point convertPoint(Point p, const View* other) const;
  Rect convertRect(const Rect& r, const View* other) const;

  bool isHidden() const { return hidden_; }
  void setHidden(bool h) { hidden_ = h; }
  double alpha() const { return alpha_; }
  void setAlpha(double a) { alpha_ = a; }
  const Color& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const Color& c) { backgroundColor_ = c; }
  // The tint; an unset tint is inherited from the superview (default the platform blue).
  Color tintColor() const;
  void setTintColor(const Color& c);
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool o) { opaque_ = o; }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode m) { contentMode_ = m; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
  bool isExclusiveTouch() const { return exclusiveTouch_; }
  void setExclusiveTouch(bool e) { exclusiveTouch_ = e; }

  Layer& layer() { return layer_; }
  const Layer& layer() const { return layer_; }
  bool clipsToBounds() const { return layer_.masksToBounds; }
  void setClipsToBounds(bool c) { layer_.masksToBounds = c; }

  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  // This view or the first descendant (depth first, in subview order) with the tag.
  std::shared_ptr<View> viewWithTag(int tag);
  template <class T>
  std::shared_ptr<T> viewWithTag(int tag) {
    return std::dynamic_pointer_cast<T>(viewWithTag(tag));
  }
  // A debug name (a screen sets it to its outlet name); used by outlines and lookups.
  const std::string& outletName() const { return outletName_; }
  void setOutletName(const std::string& n) { outletName_ = n; }
  // This view or the first descendant with the outlet name.
  std::shared_ptr<View> viewWithOutletName(const std::string& name);

  // Hierarchy.
  // Null while the superview is still being made (it is not yet held by a shared_ptr); the
  // hierarchy itself (window, touches, tint, coordinates) already runs through it.
  std::shared_ptr<View> superview() const;
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Adding a view that has a superview moves it; adding it again brings it to the front.
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, size_t index);
  void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
  void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const std::shared_ptr<View>& view);
  void sendSubviewToBack(const std::shared_ptr<View>& view);
  bool isDescendantOf(const View* ancestor) const;
  // The window this view is in, if any.
  std::shared_ptr<Window> window() const;

  // Responders. Only one view is first responder at a time (app-wide).
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;
  static std::shared_ptr<View> currentFirstResponder();
  // Resigns the first responder if it is this view or below it. Answers whether none is left.
  bool endEditing(bool force);

  // Gesture recognisers attached to the view.
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g);
  void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }

  // Layout. A size change marks the view for layout; layoutIfNeeded runs layoutSubviews.
  virtual void layoutSubviews() {}
  void setNeedsLayout() { needsLayout_ = true; }
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  virtual Size sizeThatFits(Size size) const { return boundsSize_.width > 0 ? boundsSize_ : size; }
  void sizeToFit();

  // Whether the view takes a person's touch: neither it nor an ancestor is hidden, nearly
  // transparent or non-interactive (controls also need to be enabled).
  virtual bool acceptsTouches() const;
  // What a tap does once it is accepted: fires tap recognisers; controls send their events.
  virtual void performTap();

  // Outline hooks. describeOutline fills this view's line (kind, texts, states, actionable);
  // outlineChildren visits what is shown inside (default: the subviews in order).
  // A plain view with no outlet name and no tag gets no line of its own.
  virtual void describeOutline(OutlineItem& item) const;
  virtual void outlineChildren(OutlineBuilder& builder) const;

  // Storage that categories attach to a view (e.g. a button's press handler and last press
  // time), by key. The entry is created empty on first access.
  std::any& associated(const std::string& key) { return associated_[key]; }
  const std::any* findAssociated(const std::string& key) const;

 protected:
  // Hierarchy notifications for subclasses.
  virtual void didMoveToSuperview() {}
  virtual void didAddSubview(View*) {}
  virtual void willRemoveSubview(View*) {}
  // Called on the view and every view below it once they enter or leave a window.
  virtual void didMoveToWindow() {}

 private:
  void detach();
  const Window* windowOf() const;
  void takeOutOfSuperview();
  void tellMovedToWindow();

  Point center_;
  Point boundsOrigin_;
  Size boundsSize_;
  Transform transform_;
  bool hidden_ = false;
  double alpha_ = 1.0;
  Color backgroundColor_ = Color::clear();
  bool hasTint_ = false;
  Color tint_;
  bool opaque_ = true;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  bool userInteractionEnabled_ = true;
  bool exclusiveTouch_ = false;
  Layer layer_;
  int tag_ = 0;
  std::string outletName_;
  // Set while this view is in the superview's subviews, which own it: cleared when it leaves
  // them or the superview goes, so it never outlives the superview.
  View* superview_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
  bool needsLayout_ = true;
  std::map<std::string, std::any> associated_;
};

// The platform's default tint (0, 122/255, 1).
Color defaultTintColor();

}  // namespace ui
