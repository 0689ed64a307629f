/*
 * Points the shared config at the given folder when one is passed, then asks the platform paths
 * whether the resulting folder can be used. Only when it can does it install a reporter that sends
 * failed settings writes to `reports`.
 */
#include "app/DataFolder.h"

#include "logic/core/Config.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Outline.h"

namespace app {

std::string prepareDataFolder(const std::string& optionDir, std::ostream& reports) {
  core::Config& config = core::Config::shared();
  if (!optionDir.empty()) config.setDataDir(optionDir);
  const std::string dir = sys::Paths::dataDir();
  if (std::string problem = sys::Paths::dataDirProblem(); !problem.empty()) {
    // An empty path means no folder could be worked out at all, so the message says how to give
    // one.
    if (dir.empty()) return "no data folder: " + problem + "; give one with --data-dir or SHOP_DATA_DIR";
    return "cannot use the data folder " + ui::escapeControls(dir) + ": " + problem;
  }
  // The lambda holds `reports` by reference, so that stream must outlive every later settings
  // write.
  sys::UserDefaults::setWriteFailureReporter([&reports](const std::string& why) {
    reports << "shopclient: " << ui::escapeControls(why) << "; changes last until shopclient quits\n";
    reports.flush();
  });
  return "";
}

}  // namespace app
