#pragma once
// Lines typed at a terminal, edited in place (libedit, emacs keys): Left/Right, Home/End and
// the deleting keys move and delete in the line, Up/Down go through this session's lines (kept
// in memory only, never in a file), and no length limit applies. Output printed while a line is
// half typed takes that line off the screen; it is drawn again under the output once the run
// loop is about to wait, and at once when the terminal is resized. A TAB is a blank. Read on the
// main run loop, as InputLines reads a pipe.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"

struct editline;
struct historyW;

namespace app {

class LineEditor : public sys::RunLoopSource {
 public:
  // Null unless `fd` and standard output are a terminal that can move its cursor. `line` hears
  // each line when Enter is pressed (the line leaves the screen: the caller prints it as it
  // runs); `ended` once, on Ctrl-D at an empty line or when the terminal goes away. Output
  // through `out` and std::cerr keeps the line being typed whole.
  static std::unique_ptr<LineEditor> open(int fd, std::ostream& out, std::function<void(std::string)> line,
                                          std::function<void()> ended);
  ~LineEditor() override;
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // The text before the line being typed ("" while a command runs).
  void setPrompt(const std::string& prompt);

  void addWaits(std::vector<pollfd>& fds, double& seconds) override;
  void handleWaits(const pollfd* fds, size_t count) override;

 private:
  class Output;
  enum class Control { None, Hide, Reset };

  LineEditor(int fd, std::ostream& out, std::function<void(std::string)> line, std::function<void()> ended);
  void resized();
  void readSome();
  void feed();
  void finish();
  // Takes the line off the screen before output; show() draws it again below the output.
  void hide();
  void show();
  void control(Control what);
  // One character of the input for libedit, decoded from UTF-8 (an ill-formed sequence is one
  // U+FFFD for each of its maximal parts, a TAB a blank); 0 when no more came in time.
  int nextChar(wchar_t& c);
  bool awaitMore();

  static LineEditor& of(editline* el);
  static wchar_t* promptText(editline* el);
  static int readChar(editline* el, wchar_t* c);
  static unsigned char acceptKey(editline* el, int key);
  static unsigned char endKey(editline* el, int key);
  static unsigned char controlKey(editline* el, int key);

  int fd_;
  std::function<void(std::string)> line_;
  std::function<void()> ended_;
  editline* el_ = nullptr;
  historyW* history_ = nullptr;
  std::thread::id owner_;
  std::string savedLocale_;
  int wake_[2] = {-1, -1};
  std::vector<std::unique_ptr<Output>> outputs_;

  std::string input_;  // bytes read and not yet given to libedit, from inputAt_
  size_t inputAt_ = 0;
  std::wstring prompt_;
  std::wstring stash_;  // the line while it is off the screen
  size_t stashCursor_ = 0;
  std::vector<std::string> accepted_;
  Control pending_ = Control::None;
  bool hidden_ = false;
  bool atLineStart_ = true;
  bool resetNext_ = false;
  bool endTyped_ = false;
  bool hungUp_ = false;
  bool closed_ = false;
};

}  // namespace app
