#include "app/LineEditor.h"

#include <fcntl.h>
#include <histedit.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <streambuf>
#include <string_view>
#include <utility>
#include <vector>

#include "app/InputLines.h"
#include "platform/foundation/Text.h"

namespace app {

namespace {

// The rest of a key's bytes (an arrow key's escape sequence) is waited for this long.
constexpr int kKeyRestMilliseconds = 100;
constexpr int kHistoryLines = 1000;
// Bound to the editor's own control function; pushed as input, never sent by a terminal.
constexpr const wchar_t* kControlKeys = L"\033[@shopclient~";

// What the signal handlers use; set before they are installed.
int gTerminal = -1;
termios gFound{};    // the terminal's settings at the start
termios gEditing{};  // libedit's settings while it edits
int gWake = -1;
volatile sig_atomic_t gResumed = 0;
volatile sig_atomic_t gResized = 0;

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void wakeLoop() {
  if (gWake < 0) return;
  ssize_t ignored = ::write(gWake, "x", 1);
  (void)ignored;
}

void reraise(int signo) {
  signal(signo, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signo);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signo);
}

// Ctrl-C and the like: the terminal as it was found, the shell's prompt on a line of its own,
// then the signal's default action.
void endingSignal(int signo) {
  tcsetattr(gTerminal, TCSANOW, &gFound);
  ssize_t ignored = ::write(STDOUT_FILENO, "\n", 1);
  (void)ignored;
  reraise(signo);
}

void suspendSignal(int signo) {
  int saved = errno;
  tcsetattr(gTerminal, TCSANOW, &gFound);
  reraise(signo);  // stopped here until continued
  struct sigaction again {};
  again.sa_handler = suspendSignal;
  sigemptyset(&again.sa_mask);
  sigaction(SIGTSTP, &again, nullptr);
  tcsetattr(gTerminal, TCSANOW, &gEditing);
  gResumed = 1;
  wakeLoop();
  errno = saved;
}

void resizeSignal(int) {
  int saved = errno;
  gResized = 1;
  wakeLoop();
  errno = saved;
}

bool isUtf8Locale() {
  const char* set = nl_langinfo(CODESET);
  return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

std::string utf8(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) sys::appendUtf8(out, static_cast<char32_t>(c));
  return out;
}

// The columns of each cell of the text as libedit lays it out on rows of `width` columns: a
// character too wide for the rest of a row goes to the next one, the rest of the row filled with
// blanks; a control character shows as two (^X).
std::vector<size_t> laidOut(std::wstring_view text, size_t width) {
  std::vector<size_t> cells;
  size_t column = 0;
  for (wchar_t c : text) {
    const int shown = wcwidth(c);
    const size_t w = shown >= 0 ? static_cast<size_t>(shown) : c < 0x20 || c == 0x7f ? 2 : 1;
    if (w == 0) continue;
    if (column + w > width && column > 0) {
      cells.insert(cells.end(), width - column, 1);
      column = 0;
    }
    cells.push_back(w);
    column = (column + w) % width;
  }
  return cells;
}

// The row below the first that the cursor stands on after `cells` when the terminal wraps them
// anew on rows of `width` columns, a wide character that does not fit going to the next row.
size_t cursorRow(const std::vector<size_t>& cells, size_t width) {
  size_t row = 0, column = 0;
  for (size_t w : cells) {
    if (column + w > width && column > 0) {
      ++row;
      column = 0;
    }
    column += w;
  }
  return column >= width ? row + 1 : row;
}

std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

// Output through a stream while the line is being edited: the line leaves the screen first.
class LineEditor::Output : public std::streambuf {
 public:
  Output(LineEditor& editor, std::ostream& stream) : editor_(editor), stream_(stream), target_(stream.rdbuf()) {
    stream_.rdbuf(this);
  }
  ~Output() override { stream_.rdbuf(target_); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    before(traits_type::to_char_type(c));
    return target_->sputc(traits_type::to_char_type(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n <= 0) return 0;
    before(s[n - 1]);
    return target_->sputn(s, n);
  }
  int sync() override { return target_->pubsync(); }

 private:
  void before(char last) {
    // Other threads' output passes as it is: libedit is the main thread's.
    if (std::this_thread::get_id() != editor_.owner_) return;
    editor_.hide();
    editor_.atLineStart_ = last == '\n';
  }

  LineEditor& editor_;
  std::ostream& stream_;
  std::streambuf* target_;
};

std::unique_ptr<LineEditor> LineEditor::open(int fd, std::ostream& out, std::function<void(std::string)> line,
                                             std::function<void()> ended) {
  if (isatty(fd) != 1 || isatty(STDOUT_FILENO) != 1) return nullptr;
  // A terminal that cannot move its cursor gets the lines as typed.
  const char* term = std::getenv("TERM");
  if (!term || !*term || std::strcmp(term, "dumb") == 0) return nullptr;
  if (tcgetattr(fd, &gFound) != 0) return nullptr;
  return std::unique_ptr<LineEditor>(new LineEditor(fd, out, std::move(line), std::move(ended)));
}

LineEditor::LineEditor(int fd, std::ostream& out, std::function<void(std::string)> line, std::function<void()> ended)
    : fd_(fd), line_(std::move(line)), ended_(std::move(ended)), owner_(std::this_thread::get_id()) {
  // libedit shows and measures characters by the locale; what is typed and printed is UTF-8.
  if (const char* current = std::setlocale(LC_CTYPE, nullptr)) savedLocale_ = current;
  if (!std::setlocale(LC_CTYPE, "") || !isUtf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");

  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  gTerminal = fd_;
  gEditing = gFound;
  gWake = wake_[1];

  // No ~/.editrc is read (el_source is never called) and the history lives in memory only.
  el_ = el_init_fd("shopclient", stdin, stdout, stderr, fd_, STDOUT_FILENO, STDERR_FILENO);
  history_ = history_winit();
  HistEventW event;
  history_w(history_, &event, H_SETSIZE, kHistoryLines);
  history_w(history_, &event, H_SETUNIQUE, 1);
  el_wset(el_, EL_CLIENTDATA, this);
  el_wset(el_, EL_EDITOR, L"emacs");
  el_wset(el_, EL_SIGNAL, 0);
  el_wset(el_, EL_PROMPT, &LineEditor::promptText);
  el_wset(el_, EL_HIST, history_w, history_);
  el_wset(el_, EL_GETCFN, &LineEditor::readChar);
  el_wset(el_, EL_ADDFN, L"shopclient-accept", L"Hand the line over", &LineEditor::acceptKey);
  el_wset(el_, EL_ADDFN, L"shopclient-end", L"End the input on an empty line", &LineEditor::endKey);
  el_wset(el_, EL_ADDFN, L"shopclient-control", L"Redraw for the program", &LineEditor::controlKey);
  el_wset(el_, EL_BIND, L"^M", L"shopclient-accept", nullptr);
  el_wset(el_, EL_BIND, L"^J", L"shopclient-accept", nullptr);
  el_wset(el_, EL_BIND, L"^D", L"shopclient-end", nullptr);
  el_wset(el_, EL_BIND, L"\\e[@shopclient~", L"shopclient-control", nullptr);
  // Home, End and Delete as the common terminals send them; Ctrl-Left/Right by words.
  for (const wchar_t* home : {L"\\e[H", L"\\eOH", L"\\e[1~", L"\\e[7~"})
    el_wset(el_, EL_BIND, home, L"ed-move-to-beg", nullptr);
  for (const wchar_t* end : {L"\\e[F", L"\\eOF", L"\\e[4~", L"\\e[8~"})
    el_wset(el_, EL_BIND, end, L"ed-move-to-end", nullptr);
  el_wset(el_, EL_BIND, L"\\e[3~", L"ed-delete-next-char", nullptr);
  el_wset(el_, EL_BIND, L"\\e[1;5D", L"ed-prev-word", nullptr);
  el_wset(el_, EL_BIND, L"\\e[1;5C", L"em-next-word", nullptr);

  outputs_.push_back(std::make_unique<Output>(*this, out));
  if (&out != &std::cerr) outputs_.push_back(std::make_unique<Output>(*this, std::cerr));

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = endingSignal;
  for (int signo : kEndingSignals) sigaction(signo, &action, nullptr);
  action.sa_handler = suspendSignal;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = resizeSignal;
  sigaction(SIGWINCH, &action, nullptr);

  // Raw input from here on; the prompt is empty until the caller sets one.
  el_wset(el_, EL_UNBUFFERED, 1);
  tcgetattr(fd_, &gEditing);
  sys::RunLoop::main().addSource(this);
}

LineEditor::~LineEditor() {
  sys::RunLoop::main().removeSource(this);
  outputs_.clear();
  el_wset(el_, EL_UNBUFFERED, 0);
  el_end(el_);
  history_wend(history_);
  tcsetattr(fd_, TCSADRAIN, &gFound);
  struct sigaction standard {};
  sigemptyset(&standard.sa_mask);
  standard.sa_handler = SIG_DFL;
  for (int signo : kEndingSignals) sigaction(signo, &standard, nullptr);
  sigaction(SIGTSTP, &standard, nullptr);
  sigaction(SIGWINCH, &standard, nullptr);
  gWake = -1;
  for (int end : wake_)
    if (end >= 0) close(end);
  std::setlocale(LC_CTYPE, savedLocale_.empty() ? "C" : savedLocale_.c_str());
  std::fflush(stdout);
}

void LineEditor::setPrompt(const std::string& prompt) {
  std::wstring next = wide(prompt);
  if (next == prompt_) return;
  hide();
  prompt_ = std::move(next);
}

void LineEditor::addWaits(std::vector<pollfd>& fds, double&) {
  // The loop is about to wait: the output of this turn is out, the line comes back under it.
  show();
  fds.push_back({closed_ ? -1 : fd_, POLLIN, 0});
  fds.push_back({wake_[0], POLLIN, 0});
}

void LineEditor::handleWaits(const pollfd* fds, size_t count) {
  if (count < 2) return;
  if (fds[1].revents) {
    char drain[64];
    while (::read(wake_[0], drain, sizeof drain) > 0) {
    }
  }
  if (gResized) {
    gResized = 0;
    resized();
  }
  if (gResumed) {
    gResumed = 0;
    if (!closed_ && !hidden_) el_wset(el_, EL_REFRESH);
  }
  if (closed_ || !fds[0].revents) return;
  if (fds[0].revents & POLLNVAL) return finish();
  readSome();
}

void LineEditor::resized() {
  int before = 0, after = 0;
  el_get(el_, EL_GETTC, "co", &before);
  el_resize(el_);
  el_get(el_, EL_GETTC, "co", &after);
  if (closed_ || hidden_ || before < 2 || after < 2) return;
  // The terminal has wrapped the line anew at its new width, as tmux and most terminals do,
  // while libedit still counts its rows at the old one: the cursor goes up to the line's first
  // row, found as the terminal wrapped it, the rows from there are cleared and the line is drawn
  // again.
  const LineInfoW* line = el_wline(el_);
  const std::wstring shown = prompt_ + std::wstring(line->buffer, line->cursor);
  const size_t rows = cursorRow(laidOut(shown, static_cast<size_t>(before)), static_cast<size_t>(after));
  std::string moves = "\r";
  if (rows > 0) moves += "\033[" + std::to_string(rows) + "A";
  moves += "\033[J";
  std::fputs(moves.c_str(), stdout);
  el_wset(el_, EL_REFRESH);
}

void LineEditor::readSome() {
  const size_t before = input_.size();
  // The terminal went away.
  if (!readAvailable(fd_, input_)) return finish();
  if (input_.size() > before) feed();
}

void LineEditor::feed() {
  while (!closed_ && inputAt_ < input_.size()) {
    show();
    int count = 0;
    el_wgets(el_, &count);
    if (resetNext_) {
      resetNext_ = false;
      control(Control::Reset);
    }
    for (std::string& line : std::exchange(accepted_, {})) line_(std::move(line));
    if (endTyped_ || (hungUp_ && inputAt_ >= input_.size())) finish();
  }
  if (inputAt_ >= input_.size()) {
    input_.clear();
    inputAt_ = 0;
  }
}

void LineEditor::finish() {
  if (closed_) return;
  closed_ = true;
  ended_();
}

void LineEditor::hide() {
  if (hidden_ || closed_) return;
  control(Control::Hide);
  atLineStart_ = true;
}

void LineEditor::show() {
  if (!hidden_ || closed_) return;
  if (!atLineStart_) std::fputc('\n', stdout);
  hidden_ = false;
  if (!stash_.empty()) {
    el_winsertstr(el_, stash_.c_str());
    el_cursor(el_, -static_cast<int>(stash_.size() - stashCursor_));
  }
  stash_.clear();
  el_wset(el_, EL_REFRESH);
}

void LineEditor::control(Control what) {
  // libedit redraws only from inside its own functions: run ours as if it were a key.
  pending_ = what;
  el_wpush(el_, kControlKeys);
  int count = 0;
  el_wgets(el_, &count);
  pending_ = Control::None;
}

int LineEditor::nextChar(wchar_t& c) {
  for (;;) {
    if (inputAt_ < input_.size()) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(input_.data());
      size_t end = inputAt_;
      UChar32 code;
      U8_NEXT(bytes, end, input_.size(), code);
      // A character cut short by the end of what came in may have its rest on the way.
      if (code < 0 && end == input_.size() && U8_IS_LEAD(bytes[inputAt_]) && awaitMore()) continue;
      inputAt_ = end;
      // A TAB is a blank, as in a script.
      c = code == '\t' ? L' ' : code < 0 ? L'\uFFFD' : static_cast<wchar_t>(code);
      return 1;
    }
    if (!awaitMore()) {
      c = 0;
      return 0;
    }
  }
}

bool LineEditor::awaitMore() {
  if (hungUp_) return false;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, kKeyRestMilliseconds) <= 0) return false;
  const size_t before = input_.size();
  if (!readAvailable(fd_, input_)) hungUp_ = true;
  return input_.size() > before;
}

LineEditor& LineEditor::of(editline* el) {
  void* self = nullptr;
  el_wget(el, EL_CLIENTDATA, &self);
  return *static_cast<LineEditor*>(self);
}

wchar_t* LineEditor::promptText(editline* el) {
  LineEditor& self = of(el);
  static wchar_t nothing[] = L"";
  return self.hidden_ ? nothing : self.prompt_.data();
}

int LineEditor::readChar(editline* el, wchar_t* c) { return of(el).nextChar(*c); }

unsigned char LineEditor::acceptKey(editline* el, int) {
  LineEditor& self = of(el);
  const LineInfoW* line = el_wline(el);
  std::wstring text(line->buffer, line->lastchar);
  if (!text.empty()) {
    HistEventW event;
    history_w(self.history_, &event, H_ENTER, text.c_str());
  }
  self.accepted_.push_back(utf8(text));
  // The line leaves the screen now; a fresh one starts after this key.
  el_cursor(el, static_cast<int>(line->lastchar - line->cursor));
  el_deletestr(el, static_cast<int>(text.size()));
  self.prompt_.clear();
  self.resetNext_ = true;
  return CC_REDISPLAY;
}

unsigned char LineEditor::endKey(editline* el, int) {
  const LineInfoW* line = el_wline(el);
  if (line->lastchar == line->buffer) {
    of(el).endTyped_ = true;
    return CC_NORM;
  }
  // Elsewhere Ctrl-D deletes the character under the cursor.
  if (line->cursor == line->lastchar) return CC_ERROR;
  el_cursor(el, 1);
  el_deletestr(el, 1);
  return CC_REFRESH;
}

unsigned char LineEditor::controlKey(editline* el, int) {
  LineEditor& self = of(el);
  switch (self.pending_) {
    case Control::Hide: {
      const LineInfoW* line = el_wline(el);
      self.stash_.assign(line->buffer, line->lastchar);
      self.stashCursor_ = static_cast<size_t>(line->cursor - line->buffer);
      el_cursor(el, static_cast<int>(line->lastchar - line->cursor));
      el_deletestr(el, static_cast<int>(self.stash_.size()));
      self.hidden_ = true;
      // Clears the lines it had drawn and draws an empty prompt: the cursor is where it began.
      return CC_REDISPLAY;
    }
    case Control::Reset:
      // Starts a fresh line (history position and undo too) where the cursor is.
      return CC_FATAL;
    case Control::None: break;
  }
  return CC_NORM;
}

}  // namespace app
