#pragma once
// What a person's commands do on the window, apart from the terminal's input and output: each
// answers the empty text when it acted, else the line that tells the person why not. Elements
// are named by number, outlet name, action, visible text or a field's placeholder; only what is
// in view counts (a paging view's pages out of view are passed over), and while a dialog is open
// only the dialog can be acted on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImagePickerController;
struct OutlineItem;
class ScrollView;
class TableView;
class View;
class Window;
}  // namespace ui

namespace app {

// The element named in the outline; else a view in view with that outlet name; else null.
std::shared_ptr<ui::View> resolveView(const ui::Window& window, const std::string& name);

// Taps the element named by number, outlet name, action or text; a name several numbered elements
// carry taps none of them, and the answer lists them by number. A text without an action of
// its own taps the element a finger there would reach (a section header's control over the
// header's title); otherwise the answer names the numbered element beside it. An element with
// an action of its own that takes no touches is not tapped: the answer says so, as it does for an
// element wholly out of its list's or page's view, and names the elements that hold the name
// only as a part. A tap that a button ignored (tapped again too soon) sets `note`.
std::string tapElement(const ui::Window& window, const std::string& name, std::string& note);

// Empties the field (or text view) named, then types `text` into it one character at a time.
std::string typeInto(const ui::Window& window, const std::string& name, const std::string& text);

// Presses the return key in the field named.
std::string pressReturnIn(const ui::Window& window, const std::string& name);

// Flicks the top screen's first scroll view that scrolls sideways (else its first one).
std::string swipeScreen(const ui::Window& window, bool fingerMovesLeft);

// Swipes the row numbered `number` in the outline to delete it, as a person's swipe and its
// delete button do.
std::string swipeDeleteRow(const ui::Window& window, const std::string& number);

// Pulls the top screen's first list in view down to refresh it (`down`) or up to load more.
// When the list takes no pull now (refreshing, nothing more to load) it sets `note`; so it does
// when the pull up passed rows that were never in view on its way to the end.
std::string pullList(const ui::Window& window, bool down, std::string& note);

// Watches the list a pull up acts on, when it could still load more: its answer may end the list.
class MoreWatch {
 public:
  explicit MoreWatch(const ui::Window& window);
  // Whether the list now says there is nothing more to load.
  bool endedList() const;

 private:
  std::weak_ptr<ui::ScrollView> list_;
};

// Scrolls the top screen's list or page (its first scroll view in view that scrolls up and
// down) by about one screen, as a finger's drag would.
std::string scrollScreen(const ui::Window& window, bool down);

// Scrolls until the element named (as for a tap; digits that number no element in view are
// matched as a text) is wholly in view: an element in the outline is brought wholly into the view
// of every list or page around it, the innermost first; else the screen's lists are searched from
// their top down, a screen at a time. A list the element is not found in is left where it was.
// A list or page named by itself ("LIST", "up LIST") moves about one screen, as scrollScreen does,
// once it is in view. When the element named by its number is numbered anew, `note` says so.
std::string scrollToElement(const ui::Window& window, const std::string& name, std::string& note);

// The command that moves the list or page down (`down`) or up: "scroll" and "scroll up" for the
// screen's, "scroll NAME" and "scroll up NAME" for another named by its outline name alone; empty
// when no command moves it.
std::string scrollCommand(const ui::Window& window, const ui::ScrollView& scroll, bool down);

// Whether the outline item is a button of a dialog or action sheet.
bool isDialogButton(const ui::OutlineItem& item);

// Taps the button titled `title` of the dialog on screen; a disabled one is not tapped.
std::string answerDialog(const ui::Window& window, const std::string& title);

// Whether more of the scroll view's content lies above what is in view (half a point is no more):
// what "scroll up" would bring into view.
bool moreAbove(const ui::ScrollView& scroll);
// Whether more of what it holds lies below, wholly or in part: what "scroll" would bring into
// view. An empty footer view of a list, a loading footer and the room an inset adds hold nothing.
bool moreBelow(ui::ScrollView& scroll);

// The rows of a list in view, counted from 1 over all its sections; first is 0 when none is.
struct RowsInView {
  int first = 0;
  int last = 0;
  int total = 0;
};
RowsInView rowsInView(ui::TableView& table);

// Goes back one screen: the screen's back button (its own, the bar's or the navigation's).
std::string goBack(const ui::Window& window);

// Switches to the tab numbered `tab` (1 to the number of tabs) or titled `tab`.
std::string selectTab(const ui::Window& window, const std::string& tab);

// The image picker presented on screen, if any.
std::shared_ptr<ui::ImagePickerController> presentedPicker(const ui::Window& window);

// Hands the picture in `file` (PNG or JPEG) to the image picker on screen, which decodes it off
// the main thread; one of more pixels than a picture may have is refused naming the limit, and
// one that turns out broken is reported later through `failedLater`.
std::string pickPicture(const ui::Window& window, const std::string& file,
                        const std::function<void(const std::string& why)>& failedLater);

// `path` with a leading "~" or "~/" standing for the home folder ($HOME).
std::string expandHome(const std::string& path);

// Whether the first bytes of a file are those of a PNG or a JPEG picture.
bool isPngOrJpeg(std::string_view head);

}  // namespace app
