#pragma once
// Drivers that act as a person would, for tests, the app harness and the terminal front end.
// Each answers whether the action took place.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Alert.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
class ScrollView;
struct OutlineItem;
}  // namespace ui

namespace ui::test {

// A tap on the view: nothing when it does not take touches (hidden, non-interactive, or a
// disabled control, itself or an ancestor). Otherwise its enabled tap recognisers fire, and a
// control (unless a recogniser cancels touches) gets touch down + touch up inside; a switch
// flips; a text field or text view becomes first responder.
bool tap(View& view);
bool tap(const std::shared_ptr<View>& view);

// Typing: focuses the field (tap) if needed, then inserts the text one character at a time at
// the end, each through the delegate. Answers whether every character was accepted.
bool typeText(TextField& field, const std::string& text);
bool typeText(TextView& view, const std::string& text);
// One edit replacing the UTF-16 range [location, location + length) with `text`.
bool replace(TextField& field, size_t location, size_t length, const std::string& text);
bool replace(TextView& view, size_t location, size_t length, const std::string& text);
// Pastes the whole text at the end in one edit.
bool paste(TextField& field, const std::string& text);
bool paste(TextView& view, const std::string& text);
// Deletes the last character (one edit per character).
bool deleteBackward(TextField& field, int count = 1);
bool pressReturn(TextField& field);
bool pressClear(TextField& field);

// Gestures: fires an enabled recogniser attached to a view that takes touches.
bool fire(GestureRecognizer& recognizer, Point location = {});
// Fires the view's swipe recognisers that accept the direction.
bool swipe(View& view, SwipeDirection direction);

bool slide(Slider& slider, double value);

// Dialogs.
struct DialogInfo {
  std::string kind;  // "Alert", "ActionSheet" (alert controller), "AlertView", "LegacyActionSheet"
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // action / button titles in index order
  std::vector<bool> enabled;         // per button
  std::vector<std::shared_ptr<TextField>> fields;
  std::shared_ptr<View> view;
};
std::vector<DialogInfo> dialogs(const Window& window);
// Taps the button with that title on the top-most dialog of the window.
bool alertAction(const Window& window, const std::string& title);
bool alertAction(AlertController& alert, const std::string& title);
bool clickButton(AlertView& alert, int index);
bool clickButton(ActionSheet& sheet, int index);

// The window's overlays, bottom first.
std::vector<std::shared_ptr<ProgressHUD>> overlays(const Window& window);

// Containers.
bool selectTab(TabBarController& tabs, size_t index);
bool tapBack(NavigationController& nav);
bool tapBarButton(BarButtonItem& item);

// An element as a person names it: the item of the window's outline `items` that "3", an outlet
// name, an action name or a shown text names, else the view in view with that outlet name (pages
// of a paging view out of view are passed over). Both null when nothing matches.
struct Element {
  const OutlineItem* item = nullptr;  // points into `items`
  std::shared_ptr<View> view;
};
Element findElement(const Window& window, const std::vector<OutlineItem>& items, const std::string& name);

// Finds the element named and taps it: a numbered item by its action, else a finger on its view.
// Answers false when nothing matched or the element took no tap.
bool tapItem(const Window& window, const std::string& query);

// Walkers over what is in view.
// The first visible scroll view (depth first) under `root` that `accept` takes; pages of a
// paging scroll view that are wholly out of view are passed over.
std::shared_ptr<ScrollView> findScrollView(const View& root, const std::function<bool(const ScrollView&)>& accept);
// A person's flick on the scroll view: the finger moves a third of the view's width to the left
// (the offset grows) or right and lifts with speed, so a paging view turns a page and an edge
// page overdrags and bounces back.
bool flick(ScrollView& scrollView, bool fingerMovesLeft);

}  // namespace ui::test
