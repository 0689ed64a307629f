/*
 * Declares the tab bar item, the bar view, the delegate and the controller. The controller owns
 * the child controllers in tabs_ and one bar; the bar reads items and selection back through a raw
 * controller pointer that only TabBarController, as a friend, sets. An item's title attributes
 * resolve from its own map first, then from a static appearance table shared by all items.
 */
#pragma once
// Tab bars: one item per child controller, a selected index, appearance per item state.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

// Value holder for one tab; the bar reads it through each child controller's tabBarItem().
class TabBarItem {
 public:
  TabBarItem() = default;
  TabBarItem(const std::string& title, const Image& image, const Image& selectedImage)
      : title_(title), image_(image), selectedImage_(selectedImage) {}

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  const Image& image() const { return image_; }
  void setImage(const Image& i) { image_ = i; }
  const Image& selectedImage() const { return selectedImage_; }
  void setSelectedImage(const Image& i) { selectedImage_ = i; }
  // No badge when unset.
  const std::optional<std::string>& badgeValue() const { return badge_; }
  void setBadgeValue(std::optional<std::string> b) { badge_ = std::move(b); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

  // Own attributes per state, falling back to the appearance of all items.
  void setTitleTextAttributes(const TextAttributes& a, ControlState state) { attributes_[state] = a; }
  TextAttributes titleTextAttributes(ControlState state) const;
  // Writes the table shared by every item; an item's own entry for that state still wins.
  static void setAppearanceTitleTextAttributes(const TextAttributes& a, ControlState state);
  static TextAttributes appearanceTitleTextAttributes(ControlState state);
  // Clears the shared table, so items without their own attributes read default TextAttributes.
  static void resetAppearance();

 private:
  std::string title_;
  Image image_;
  Image selectedImage_;
  std::optional<std::string> badge_;
  bool enabled_ = true;
  int tag_ = 0;
  std::map<ControlState, TextAttributes> attributes_;
};

class TabBarController;

// View at the bottom of the tab controller; it keeps no item list and asks the controller each
// time.
class TabBar : public View {
 public:
  TabBar();

  // The child controllers' items, in order.
  std::vector<std::shared_ptr<TabBarItem>> items() const;
  // Null without a controller or when no child is selected, as with an empty tab list.
  std::shared_ptr<TabBarItem> selectedItem() const;
  const Image& shadowImage() const { return shadow_; }
  void setShadowImage(const Image& i) { shadow_ = i; }
  const Image& backgroundImage() const { return background_; }
  void setBackgroundImage(const Image& i) { background_ = i; }
  const Image& selectionIndicatorImage() const { return indicator_; }
  void setSelectionIndicatorImage(const Image& i) { indicator_ = i; }
  std::optional<Color> barTintColor() const { return barTint_; }
  void setBarTintColor(const Color& c) { barTint_ = c; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t) { translucent_ = t; }

  void describeOutline(OutlineItem& item) const override;
  void outlineChildren(OutlineBuilder& builder) const override;

 private:
  friend class TabBarController;
  // Non-owning; set by the controller's constructor and cleared by its destructor.
  TabBarController* controller_ = nullptr;
  Image shadow_;
  Image background_;
  Image indicator_;
  std::optional<Color> barTint_;
  // Translucent unless set otherwise.
  bool translucent_ = true;
};

// Both calls come only from tapTab; setSelectedIndex and setSelectedViewController make neither.
class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;
  // Returning false makes tapTab refuse the switch.
  virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
  virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

class TabBarController : public ViewController {
 public:
  TabBarController();
  ~TabBarController() override;

  // Adopts the new children, keeps the selected index when it is still in range and otherwise
  // resets it to 0.
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated = false);
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
  size_t selectedIndex() const { return selected_; }
  // Switches tabs from code (no delegate calls); out-of-range indexes are ignored.
  void setSelectedIndex(size_t index);
  std::shared_ptr<ViewController> selectedViewController() const;
  // Ignored when vc is not one of the tabs.
  void setSelectedViewController(const std::shared_ptr<ViewController>& vc);
  std::shared_ptr<TabBar> tabBar() const { return bar_; }
  // Hidden while the selected tab's navigation stack holds a controller (above its root) that
  // hides the bottom bar when pushed.
  bool isTabBarHidden() const;
  // Call after the selected tab's navigation stack changes; showSelectedView also runs it.
  void updateTabBarVisibility();

  // A person taps tab `index`: asks the delegate, switches, tells the delegate.
  bool tapTab(size_t index);

  std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
  // Held weakly; the caller keeps the delegate alive.
  void setDelegate(std::weak_ptr<TabBarControllerDelegate> d) { delegate_ = std::move(d); }

  void loadView() override;
  // Only the selected child takes part in appearance forwarding.
  std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

 private:
  void showSelectedView();

  std::vector<std::shared_ptr<ViewController>> tabs_;
  // Stays 0 with no tabs; selectedViewController() then returns null.
  size_t selected_ = 0;
  // Created in the constructor and never replaced.
  std::shared_ptr<TabBar> bar_;
  std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace ui
