#include "catalogue/RemoteImage.h"

namespace catalogue {

void loadRemoteImage(ui::ImageView& view, const std::string& url, const std::string& placeholder) {
  view.setImage(placeholder.empty() ? ui::Image() : ui::Image::named(placeholder));
  view.associated("remoteImageURL") = url;
}

}  // namespace catalogue
