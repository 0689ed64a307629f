/*
 * Checks the platform bundle layer: version strings compared component by component, info values
 * with their defaults and overrides, resource lookup by name and type in a chosen folder, and the
 * data-folder check that reports why a path can't be used. The bundle and the data path are
 * process-wide, so each test that changes them resets them at its end, with resetToDefaults or
 * setDataDir(""), before it removes its temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/foundation/Bundle.h"

namespace {

TEST(VersionTest, ComparesComponentsAsNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // Components compare as numbers, so "10.0" beats "8.0" and "11" beats "9.9"; a missing component
  // counts as zero, so "8" equals "8.0".
  const Case cases[] = {
      {"10.0", "8.0", 1}, {"7.1", "8.0", -1},  {"8.0", "8.0", 0},    {"8", "8.0", 0},  {"8.0.1", "8.0", 1},
      {"9.3", "7.0", 1},  {"7.0", "7.0.0", 0}, {"6.1.3", "7.0", -1}, {"11", "9.9", 1},
  };
  for (auto& c : cases) {
    int r = sys::compareVersions(c.a, c.b);
    // The result is folded to -1, 0 or 1, so only its sign is checked.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(BundleTest, InfoValuesDefaultAndCanBeSet) {
  auto& bundle = sys::Bundle::main();
  bundle.resetToDefaults();
  EXPECT_EQ(bundle.infoValue("CFBundleVersion"), "1.0.0");
  EXPECT_EQ(bundle.infoValue("CFBundleShortVersionString"), "1.0");
  EXPECT_EQ(bundle.appName(), "shopclient");
  // A key with no default gives a null value, not an empty string.
  EXPECT_TRUE(bundle.infoValue("CFBundleIdentifier").is_null());

  bundle.setInfoValue("CFBundleVersion", "1.0.1");
  EXPECT_EQ(bundle.infoValue("CFBundleVersion"), "1.0.1");
  bundle.resetToDefaults();
  EXPECT_EQ(bundle.infoValue("CFBundleVersion"), "1.0.0");
}

TEST(BundleTest, FindsResourcesByNameAndType) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/bundle-test-XXXXXX";
  // mkdtemp replaces the X's with a unique name, so separate runs don't share a folder.
  std::string dir = mkdtemp(pattern);
  std::ofstream(dir + "/rsa_public_key.pem") << "key";
  std::ofstream(dir + "/返回@2x.png") << "png";
  auto& bundle = sys::Bundle::main();
  bundle.setResourceDir(dir);
  EXPECT_EQ(bundle.pathForResource("rsa_public_key", "pem"), dir + "/rsa_public_key.pem");
  EXPECT_EQ(bundle.pathForResource("返回@2x", "png"), dir + "/返回@2x.png");
  // A name that already carries its extension is found with an empty type.
  EXPECT_EQ(bundle.pathForResource("返回@2x.png", ""), dir + "/返回@2x.png");
  EXPECT_EQ(bundle.pathForResource("missing", "png"), "");
  bundle.resetToDefaults();
  fs::remove_all(dir);
}

// The data folder is made when missing and must be a folder a file can be made in. Permission
// bits do not stop root, so a read-only folder is one of the kernel's when the tests run as root.
TEST(PathsTest, DataFolderIsCreatedOrSaysWhyItCannotBeUsed) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/data-dir-test-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  std::ofstream(dir + "/file") << "x";
  fs::create_directory(dir + "/readonly");
  fs::permissions(dir + "/readonly", fs::perms::owner_read | fs::perms::owner_exec);
  const std::string readOnly = ::geteuid() == 0 ? "/sys" : dir + "/readonly";
  struct Case {
    const char* name;
    std::string path;
    std::string problem;
  };
  const Case cases[] = {
      {"missing, made with its parents", dir + "/new/data", ""},
      {"existing", dir, ""},
      {"a file", dir + "/file", "it is not a folder"},
      {"under a file", dir + "/file/data", "it cannot be created: Not a directory"},
      {"read-only", readOnly, "it cannot be written: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sys::Paths::setDataDir(c.path);
    EXPECT_EQ(sys::Paths::dataDirProblem(), c.problem);
    if (c.problem.empty()) {
      EXPECT_TRUE(fs::is_directory(c.path));
      // The existing folder holds file, readonly and the new folder made by the first case, hence
      // 3; a folder made by the check is empty.
      EXPECT_EQ(std::distance(fs::directory_iterator(c.path), fs::directory_iterator()), c.path == dir ? 3 : 0);
    }
  }
  sys::Paths::setDataDir("");
  // Owner rights are restored so that remove_all can clear the read-only folder.
  fs::permissions(dir + "/readonly", fs::perms::owner_all);
  fs::remove_all(dir);
}

}  // namespace
