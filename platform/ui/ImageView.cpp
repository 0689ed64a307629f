/*
 * Builds image views that ignore touches from every constructor, the image one framing itself at
 * the origin to the image's size; fitting and the outline both go by the current image.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Outline.h"

namespace ui {

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(const Image& image) : image_(image) {
  setUserInteractionEnabled(false);
  setFrame({0, 0, image.size().width, image.size().height});
}

// No image: the offered size comes back unchanged.
Size ImageView::sizeThatFits(Size size) const { return image_ ? image_.size() : size; }

void ImageView::describeOutline(OutlineItem& item) const {
  View::describeOutline(item);
  item.kind = "Image";
  item.details.push_back("image=" + image_.text());
  // Images with no name and no tag are decoration.
  item.skip = item.skip && !item.actionable;
}

}  // namespace ui
