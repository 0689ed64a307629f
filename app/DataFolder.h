#pragma once
// The data folder shopclient keeps the sign-in and settings in, checked before the app starts.
#include <ostream>
#include <string>

namespace app {

// Takes `optionDir` (--data-dir) as the data folder when it is not empty, else the settings'
// (SHOP_DATA_DIR or the default, which needs XDG_DATA_HOME or HOME); creates it when missing. Answers why it cannot be
// used, as the line to print before refusing to start, or "" when it can. From then on the first write of the settings
// that fails while running is reported on `reports`, once.
std::string prepareDataFolder(const std::string& optionDir, std::ostream& reports);

}  // namespace app
