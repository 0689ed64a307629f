#pragma once
// Bundle information, device facts and the app's folders. Tests set them.
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace sys {

class Bundle {
 public:
  static Bundle& main();
  // Keys "CFBundleVersion", "CFBundleShortVersionString", "CFBundleName"; null when unset.
  Value infoValue(const std::string& key) const;
  void setInfoValue(const std::string& key, const Value& value);
  std::string appName() const;
  // Folder of the resources the app ships (images, text files); none until the app sets one.
  std::string resourceDir() const;
  void setResourceDir(const std::string& dir);
  // Path of a resource "name.type" when it exists, else "".
  std::string pathForResource(const std::string& name, const std::string& type) const;
  void resetToDefaults();

 private:
  Bundle();
  Value info_;
  std::string resourceDir_;
};

struct Device {
  std::string model = "iPhone";
  std::string systemVersion = "9.3";
  double scale = 2.0;
  std::vector<std::string> preferredLanguages = {"zh-Hans", "en"};
  static Device& current();
};

// Compares dotted version texts as numbers: "10.0" > "8.0" > "7.1". Answers <0, 0 or >0.
int compareVersions(const std::string& a, const std::string& b);

class Paths {
 public:
  // The data folder (created 0700 on first use): the one set, else $XDG_DATA_HOME/<app name> (an
  // absolute one), else ~/.local/share/<app name>; "" when none of them is set.
  static std::string dataDir();
  static void setDataDir(const std::string& dir);
  // Why the data folder cannot hold the app's files, "" when it can: creates it when missing,
  // then checks that it is a folder a new file can be written in.
  static std::string dataDirProblem();
  // <dataDir>/Documents, created on first use.
  static std::string documentsDir();
  // <dataDir>/Caches, created on first use.
  static std::string cachesDir();
  // Creates the folder and any missing parents; folders made here are private (0700). Answers 0
  // or the errno of the failed creation.
  static int makeFolder(const std::string& dir);
};

}  // namespace sys
