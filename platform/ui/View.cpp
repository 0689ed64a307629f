/*
 * Implements the base view. Its geometry is derived from a centre, a bounds size and a transform.
 * The hierarchy is a tree in which each view owns its subviews through shared pointers and points
 * to its superview with a raw pointer. Every hierarchy change runs through insertSubview and
 * takeOutOfSuperview, which fire the move hooks and pass window changes down the subtree. A
 * file-level weak pointer tracks the single app-wide first responder, and a file-level flag marks
 * forced resigns for subclasses. Layout, touch acceptance, gesture firing and outline lines are
 * built on the same superview walk.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Gesture.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
// Weak, so a destroyed view silently stops being first responder: lock() then yields null.
std::weak_ptr<View> firstResponder;
}  // namespace

Color defaultTintColor() { return Color::rgba(0, 122.0 / 255, 1, 1); }

View::View() = default;

View::View(const Rect& frame) { setFrame(frame); }

View::~View() {
  // Subviews that are still owned elsewhere must not keep a raw pointer to this dying view.
  for (auto& s : subviews_) s->superview_ = nullptr;
}

Rect View::frame() const {
  if (transform_.isIdentity())
    return {center_.x - boundsSize_.width / 2, center_.y - boundsSize_.height / 2, boundsSize_.width,
            boundsSize_.height};
  // The four bounds corners, taken relative to the centre, are transformed and boxed. Example: a
  // 10x20 view rotated by a quarter turn gives a 20x10 frame around the same centre.
  const double hw = boundsSize_.width / 2, hh = boundsSize_.height / 2;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (Point corner : {Point{-hw, -hh}, Point{hw, -hh}, Point{-hw, hh}, Point{hw, hh}}) {
    Point p = transform_.apply(corner);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Rounds to six decimals so sine and cosine residue (such as 1e-16) doesn't leak into frame
  // values.
  auto clean = [](double v) { return std::round(v * 1e6) / 1e6; };
  return {clean(center_.x + minX), clean(center_.y + minY), clean(maxX - minX), clean(maxY - minY)};
}

void View::setFrame(const Rect& f) {
  // Negative sizes are stored as magnitudes. Example: {0,0,-10,4} gives bounds 10x4 and centre
  // (-5,2).
  Size s{std::fabs(f.width()), std::fabs(f.height())};
  // Only a size change marks layout; moving the frame alone does not.
  if (!(s == boundsSize_)) needsLayout_ = true;
  boundsSize_ = s;
  center_ = {f.x() + f.width() / 2, f.y() + f.height() / 2};
}

void View::setBounds(const Rect& b) {
  // Unlike setFrame, this leaves the centre alone, so the frame grows or shrinks around it.
  if (!(b.size == boundsSize_)) needsLayout_ = true;
  boundsOrigin_ = b.origin;
  boundsSize_ = b.size;
}

Point View::convertPoint(Point p, const View* other) const {
  // Up to the root (transforms other than translation are ignored).
  auto toRoot = [](const View* v, Point q) {
    for (; v; v = v->superview_) {
      Rect f = v->frame();
      // Each level adds its frame origin and subtracts its bounds origin. Example: a frame at
      // (10,20) with bounds origin (0,5) maps (1,1) to (11,16) in its superview.
      q = {q.x - v->boundsOrigin_.x + f.x(), q.y - v->boundsOrigin_.y + f.y()};
    }
    return q;
  };
  Point inRoot = toRoot(this, p);
  if (!other) return inRoot;
  // other's own origin in root coordinates; subtracting it expresses the point relative to other.
  Point otherOrigin = toRoot(other, {0, 0});
  return {inRoot.x - otherOrigin.x, inRoot.y - otherOrigin.y};
}

Rect View::convertRect(const Rect& r, const View* other) const { return {convertPoint(r.origin, other), r.size}; }

Color View::tintColor() const {
  for (const View* v = this; v; v = v->superview_)
    if (v->hasTint_) return v->tint_;
  return defaultTintColor();
}

void View::setTintColor(const Color& c) {
  hasTint_ = true;
  tint_ = c;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  // Depth first: this view is checked before its subviews, and earlier subviews before later ones.
  if (tag_ == tag) return shared_from_this();
  for (auto& s : subviews_)
    if (auto v = s->viewWithTag(tag)) return v;
  return nullptr;
}

std::shared_ptr<View> View::viewWithOutletName(const std::string& name) {
  if (outletName_ == name) return shared_from_this();
  for (auto& s : subviews_)
    if (auto v = s->viewWithOutletName(name)) return v;
  return nullptr;
}

// An index past the end is clamped. For a view already here, old < size + 1, so the index drops to
// size, which after the erase is the end, and the view moves to the front.
void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews_.size() + 1); }

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) {
  if (!view || view.get() == this) return;
  if (view->superview_ == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    size_t old = static_cast<size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // Removing the view shifts later slots down by one, so a target after its old slot moves back
    // one.
    if (index > old) --index;
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
    return;
  }
  // A local strong copy, because view may be an element of the old superview's subviews vector,
  // and removing it there would free it or leave the reference dangling.
  auto keep = view;
  // The window is compared before and after so that didMoveToWindow runs only on a real window
  // change.
  const Window* before = view->windowOf();
  view->takeOutOfSuperview();
  subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
  view->superview_ = this;
  view->didMoveToSuperview();
  didAddSubview(view.get());
  if (view->windowOf() != before) view->tellMovedToWindow();
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  // With an unknown sibling the view goes on top.
  if (it == subviews_.end()) return addSubview(view);
  insertSubview(view, static_cast<size_t>(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  // With an unknown sibling the view goes to the bottom.
  if (it == subviews_.end()) return insertSubview(view, 0);
  insertSubview(view, static_cast<size_t>(it - subviews_.begin()));
}

std::shared_ptr<View> View::superview() const { return superview_ ? superview_->weak_from_this().lock() : nullptr; }

void View::removeFromSuperview() {
  if (!superview_) return;
  // The superview's vector may hold the last strong reference; keep keeps this view alive through
  // its own removal.
  auto keep = shared_from_this();
  const Window* before = windowOf();
  takeOutOfSuperview();
  // Having been in a window and now having no superview means the subtree has left that window.
  if (before) tellMovedToWindow();
}

void View::tellMovedToWindow() {
  didMoveToWindow();
  const auto subs = subviews_;  // a hook may change the subviews
  for (const auto& sub : subs) sub->tellMovedToWindow();
}

const Window* View::windowOf() const {
  for (const View* v = this; v; v = v->superview_)
    if (auto w = dynamic_cast<const Window*>(v)) return w;
  return nullptr;
}

void View::takeOutOfSuperview() {
  View* parent = superview_;
  if (!parent) return;
  auto keep = shared_from_this();
  // The first responder in the subtree being removed is asked to resign first, so editing doesn't
  // stay attached to a detached view.
  if (auto fr = firstResponder.lock(); fr && (fr.get() == this || fr->isDescendantOf(this))) fr->resignFirstResponder();
  parent->willRemoveSubview(this);
  auto& subs = parent->subviews_;
  subs.erase(std::remove(subs.begin(), subs.end(), keep), subs.end());
  superview_ = nullptr;
  // superview_ is already null here, so the hook sees the view as detached.
  didMoveToSuperview();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  // A view that isn't a direct subview is ignored.
  if (it == subviews_.end()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.push_back(keep);
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), keep);
}

bool View::isDescendantOf(const View* ancestor) const {
  for (const View* v = this; v; v = v->superview_)
    if (v == ancestor) return true;
  return false;
}

std::shared_ptr<Window> View::window() const {
  const Window* w = windowOf();
  // weak_from_this gives null if the window isn't owned by a shared_ptr.
  return w ? std::static_pointer_cast<Window>(const_cast<Window*>(w)->weak_from_this().lock()) : nullptr;
}

bool View::becomeFirstResponder() {
  if (!canBecomeFirstResponder()) return false;
  auto cur = firstResponder.lock();
  if (cur.get() == this) return true;
  // A refusal from the current first responder blocks the change, so at most one view holds the
  // role.
  if (cur && !cur->resignFirstResponder()) return false;
  firstResponder = weak_from_this();
  return true;
}

bool View::resignFirstResponder() {
  // Clears only when this view holds the role; always reports success, so subclasses decide when
  // to refuse.
  if (firstResponder.lock().get() == this) firstResponder.reset();
  return true;
}

bool View::isFirstResponder() const { return firstResponder.lock().get() == this; }

std::shared_ptr<View> View::currentFirstResponder() { return firstResponder.lock(); }

namespace {
bool forcingResign = false;
}

bool View::endEditing(bool force) {
  auto cur = firstResponder.lock();
  if (!cur || !cur->isDescendantOf(this)) return true;
  // Saved and restored so nested endEditing calls get back the caller's flag.
  bool saved = forcingResign;
  forcingResign = force;
  cur->resignFirstResponder();
  forcingResign = saved;
  // After a forced resign the role is cleared even if the responder declined to give it up.
  if (force && firstResponder.lock() == cur) firstResponder.reset();
  // true when no first responder remains in this subtree, including when it moved to a view
  // outside it.
  return !firstResponder.lock() || !firstResponder.lock()->isDescendantOf(this);
}

bool isForcingResign() { return forcingResign; }

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g) {
  if (!g) return;
  // A recogniser belongs to one view at a time; attaching it here detaches it from its old view.
  if (auto old = g->view()) old->removeGestureRecognizer(g);
  gestures_.push_back(g);
  g->view_ = weak_from_this();
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g) {
  auto it = std::find(gestures_.begin(), gestures_.end(), g);
  if (it == gestures_.end()) return;
  (*it)->view_.reset();
  gestures_.erase(it);
}

void View::layoutIfNeeded() {
  if (needsLayout_) {
    // The flag is cleared before layoutSubviews, so a layout pass that calls setNeedsLayout leaves
    // it set for the next pass.
    needsLayout_ = false;
    layoutSubviews();
  }
  // Iterates over a copy, since layout may add or remove subviews.
  for (auto& s : std::vector<std::shared_ptr<View>>(subviews_)) s->layoutIfNeeded();
}

void View::sizeToFit() {
  // Measures against the current size and keeps the frame's origin, so the view resizes from its
  // top-left corner.
  Size s = sizeThatFits(boundsSize_);
  Rect f = frame();
  setFrame({f.x(), f.y(), s.width, s.height});
}

bool View::acceptsTouches() const {
  for (const View* v = this; v; v = v->superview_)
    if (v->hidden_ || !v->userInteractionEnabled_ || v->alpha_ < 0.01) return false;
  return true;
}

void View::performTap() {
  // Iterates over a copy, because a fired action may add or remove recognisers.
  for (auto& g : std::vector<std::shared_ptr<GestureRecognizer>>(gestures_))
    if (dynamic_cast<TapGestureRecognizer*>(g.get())) g->fire();
}

void View::describeOutline(OutlineItem& item) const {
  item.kind = "View";
  // A plain view is skipped unless it has an outlet name, a non-zero tag, or an enabled tap
  // recogniser while touchable.
  item.skip = outletName_.empty() && tag_ == 0;
  for (auto& g : gestures_)
    if (g->isEnabled() && dynamic_cast<TapGestureRecognizer*>(g.get()) && acceptsTouches()) {
      item.actionable = true;
      item.skip = false;
      for (auto& a : g->actionNames()) item.actions.push_back(a);
    }
}

void View::outlineChildren(OutlineBuilder& builder) const {
  for (auto& s : subviews_) builder.visit(*s);
}

const std::any* View::findAssociated(const std::string& key) const {
  // Unlike associated(), this lookup never creates an entry; a missing key gives null.
  auto it = associated_.find(key);
  return it == associated_.end() ? nullptr : &it->second;
}

void View::detach() { superview_ = nullptr; }

}  // namespace ui
