/*
 * Answers app metadata, shipped-resource paths and the per-user data folder. Bundle::main holds an
 * info dictionary seeded from fixed defaults, plus a resource folder the app sets. Paths takes the
 * data folder from an override set through setDataDir, else from the XDG environment variables and
 * the app name. It creates that folder and its subfolders with makeFolder on each request. The
 * override string is guarded by pathsMutex, and compareVersions orders dotted version texts
 * segment by segment as numbers.
 */
#include "platform/foundation/Bundle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/foundation/Log.h"

namespace sys {

namespace {

// A function-local static, so the mutex exists before its first use whatever the order of static
// initialisation; the override string below works the same way.
std::mutex& pathsMutex() {
  static std::mutex m;
  return m;
}

std::string& dataDirOverride() {
  static std::string dir;
  return dir;
}

std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : fallback;
}

// The override is copied under the lock and used after it, so Bundle::main() is never called with
// pathsMutex held. Trailing slashes are trimmed but a lone root is kept: "/srv/app//" gives
// "/srv/app", and "/" stays "/". With no override and neither variable set, the answer is "".
std::string dataDirPath() {
  std::string dir;
  {
    std::lock_guard<std::mutex> lock(pathsMutex());
    dir = dataDirOverride();
  }
  if (dir.empty()) {
    // The XDG rules: an absolute $XDG_DATA_HOME, else ~/.local/share.
    const std::string xdg = envOr("XDG_DATA_HOME", "");
    const std::string home = envOr("HOME", "");
    if (!xdg.empty() && xdg.front() == '/') dir = xdg + "/" + Bundle::main().appName();
    else if (!home.empty()) dir = home + "/.local/share/" + Bundle::main().appName();
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

Value defaultInfo() {
  return Value{{"CFBundleVersion", "1.0.0"}, {"CFBundleShortVersionString", "1.0"}, {"CFBundleName", "shopclient"}};
}

}  // namespace

Bundle& Bundle::main() {
  static Bundle bundle;
  return bundle;
}

Bundle::Bundle() { resetToDefaults(); }

Value Bundle::infoValue(const std::string& key) const { return member(info_, key); }

void Bundle::setInfoValue(const std::string& key, const Value& value) {
  if (value.is_null()) info_.erase(key);
  else info_[key] = value;
}

std::string Bundle::appName() const { return memberText(info_, "CFBundleName"); }

std::string Bundle::resourceDir() const { return resourceDir_; }

void Bundle::setResourceDir(const std::string& dir) { resourceDir_ = dir; }

// For name "logo", type "png" and resource folder "/res", the candidate is "/res/logo.png". A
// missing file or a folder of that name both answer "".
std::string Bundle::pathForResource(const std::string& name, const std::string& type) const {
  if (name.empty() || resourceDir_.empty()) return "";
  std::string path = resourceDir_ + "/" + name;
  if (!type.empty()) path += "." + type;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  return path;
}

void Bundle::resetToDefaults() {
  info_ = defaultInfo();
  resourceDir_.clear();
}

Device& Device::current() {
  static Device device;
  return device;
}

// Missing segments count as 0, so "1.0" equals "1". For "1.10" against "1.9", 1 is compared with
// 1, then 10 with 9, and the answer is 1. Past a text's last dot its index exceeds its size, and
// its later segments read as 0.
int compareVersions(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    auto ia = a.find('.', i), jb = b.find('.', j);
    if (ia == std::string::npos) ia = a.size();
    if (jb == std::string::npos) jb = b.size();
    long long x = i < a.size() ? intValueOfText(std::string_view(a).substr(i, ia - i)) : 0;
    long long y = j < b.size() ? intValueOfText(std::string_view(b).substr(j, jb - j)) : 0;
    if (x != y) return x < y ? -1 : 1;
    i = ia + 1;
    j = jb + 1;
  }
  return 0;
}

std::string Paths::dataDir() {
  std::string dir = dataDirPath();
  makeFolder(dir);
  return dir;
}

std::string Paths::dataDirProblem() {
  const std::string dir = dataDirPath();
  if (dir.empty()) return "neither XDG_DATA_HOME nor HOME is set";
  if (int error = makeFolder(dir)) return std::string("it cannot be created: ") + std::strerror(error);
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return std::string("it cannot be read: ") + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  // Permission bits do not bind every user; only a file made there tells.
  std::string probe = dir + "/.write-check-XXXXXX";
  int fd = ::mkstemp(probe.data());
  if (fd < 0) return std::string("it cannot be written: ") + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return "";
}

// The mode given to mkdir is reduced by the umask; the chmod afterwards sets 0700 exactly. A
// parent's failure is not reported on its own; it shows as the failure of the final mkdir. EEXIST
// counts as success, so a folder made by another caller meanwhile is not an error.
int Paths::makeFolder(const std::string& dir) {
  if (dir.empty()) return 0;
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return 0;
  auto slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0) makeFolder(dir.substr(0, slash));
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    const int error = errno;
    logf("cannot create folder %s (errno %d)", dir.c_str(), error);
    return error;
  }
  ::chmod(dir.c_str(), 0700);
  return 0;
}

void Paths::setDataDir(const std::string& dir) {
  std::lock_guard<std::mutex> lock(pathsMutex());
  dataDirOverride() = dir;
}

std::string Paths::documentsDir() {
  std::string dir = dataDir() + "/Documents";
  makeFolder(dir);
  return dir;
}

std::string Paths::cachesDir() {
  std::string dir = dataDir() + "/Caches";
  makeFolder(dir);
  return dir;
}

}  // namespace sys
