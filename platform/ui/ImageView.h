#pragma once
// Image views. A remote load (the image loader) keeps its URL and pending state in the view's
// associated storage.
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace ui {

class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(const Rect& frame);
  explicit ImageView(const Image& image);

  const Image& image() const { return image_; }
  virtual void setImage(const Image& image) { image_ = image; }
  const Image& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(const Image& image) { highlightedImage_ = image; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h) { highlighted_ = h; }

  // The image's size, or the current size when there is none.
  Size sizeThatFits(Size size) const override;
  void describeOutline(OutlineItem& item) const override;

 private:
  Image image_;
  Image highlightedImage_;
  bool highlighted_ = false;
};

}  // namespace ui
