#pragma once
// What a person's "tap" and "pick" do on the window, apart from the terminal's input and output:
// each answers the empty text when it acted, else the line that tells the person why not.
#include <string>
#include <string_view>

namespace ui {
class Window;
}

namespace app {

// Taps the element named by number, outlet name, action or text. A text without an action of
// its own taps the element a finger there would reach (a section header's control over the
// header's title); otherwise the answer names the numbered element beside it.
std::string tapElement(const ui::Window& window, const std::string& name);

// Hands the picture in `file` (PNG or JPEG) to the image picker on screen.
std::string pickPicture(const ui::Window& window, const std::string& file);

// Whether the first bytes of a file are those of a PNG or a JPEG picture.
bool isPngOrJpeg(std::string_view head);

}  // namespace app
