#pragma once
// Loads a picture address into an image view with the remote-image loader, showing the named
// placeholder ("" for none) until it arrives.
#include <string>

#include "platform/ui/ImageView.h"

namespace catalogue {

void loadRemoteImage(ui::ImageView& view, const std::string& url, const std::string& placeholder);

}  // namespace catalogue
