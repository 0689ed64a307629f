/*
 * Runs the carousel's three-slot cycle: setUp pages the scroll view over three screen widths and
 * parks it on the middle one, and place puts the current image in slot 1 with its neighbours in
 * slots 2 and 0. When the view comes to rest, pageChanged reads the slot from the offset, steps
 * the index with wrap-around, places again and jumps back to the middle, so scrolling can go on in
 * either direction. tick slides to slot 2 and calls pageChanged itself. replaceImages only swaps
 * the list; the new images show from the next place.
 */
#include "catalogue/HomeCarousel.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"

namespace catalogue {

// Slot width is read from the screen, not from the scroll view's frame.
double HomeCarousel::slotWidth() const { return ui::Screen::mainBounds().width(); }

double HomeCarousel::slotHeight() const {
  auto sv = scrollView();
  return sv ? sv->frame().height() : 0;
}

const std::string& HomeCarousel::imageURL(int i) const {
  static const std::string none;
  return i >= 0 && i < static_cast<int>(urls_.size()) ? urls_[i] : none;
}

std::shared_ptr<ui::ImageView> HomeCarousel::newImageView(const std::string& url) const {
  auto view = std::make_shared<ui::ImageView>(ui::Rect{0, 0, slotWidth(), slotHeight()});
  view->setOutletName("carouselImage");  // named so that the outline lists the pictures
  if (url.empty()) {
    view->setImage(ui::Image::named(kPlaceholderImage));
  } else {
    ui::ImageLoader::shared().load(view, url, kPlaceholderImage);
  }
  return view;
}

void HomeCarousel::setUp(const std::shared_ptr<ui::ScrollView>& sv,
                         const std::shared_ptr<ui::ScrollViewDelegate>& delegate, std::function<void()> tick,
                         std::function<void(ui::GestureRecognizer&)> tap) {
  scrollView_ = sv;
  const double w = slotWidth();
  sv->setContentSize({3 * w, sv->frame().height()});
  sv->setPagingEnabled(true);
  sv->setDelegate(delegate);
  sv->setShowsHorizontalScrollIndicator(false);
  sv->setShowsVerticalScrollIndicator(false);
  // The tag is how the shared delegate, the home page, routes rest events to the right carousel.
  sv->setTag(settings_.tag);
  sv->setContentOffset({w, 0});
  currentIndex_ = 0;

  imageArray_.clear();
  urls_.clear();
  for (int i = 0; i < kPlaceholderCount; ++i) {
    imageArray_.push_back(newImageView(""));
    urls_.emplace_back();
  }

  moveTimer_ = sys::RunLoop::main().scheduleTimer(
      settings_.interval, true, [tick = std::move(tick)](sys::Timer&) { tick(); }, sys::RunLoopMode::Default);
  isTimerUp_ = false;

  sv->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(settings_.tapAction, std::move(tap)));
}

void HomeCarousel::place() {
  auto sv = scrollView();
  const int count = static_cast<int>(imageArray_.size());
  if (!sv || count == 0) return;
  // Walks a copy, since removal changes the list; only image views go, other subviews stay.
  for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(sv->subviews())) {
    if (std::dynamic_pointer_cast<ui::ImageView>(sub)) sub->removeFromSuperview();
  }
  if (currentIndex_ < 0 || currentIndex_ >= count) currentIndex_ = count - 1;

  const int current = currentIndex_;
  // With five images and current 4, next wraps to 0; with current 0, previous wraps to 4.
  const int next = current + 1 >= count ? 0 : current + 1;
  const int previous = current < 1 ? count - 1 : current - 1;
  const double w = slotWidth();
  const double h = slotHeight();

  // With fewer than three images one image is wanted in several slots; a view stands in one
  // place only, so the later slots get a view of their own showing the same picture.
  std::vector<int> used;
  auto viewFor = [&](int index) {
    std::shared_ptr<ui::ImageView> view = imageArray_[index];
    if (std::find(used.begin(), used.end(), index) != used.end()) {
      view = newImageView(urls_[index]);
      if (urls_[index].empty()) view->setImage(imageArray_[index]->image());
    }
    used.push_back(index);
    return view;
  };
  auto put = [&](int slot, int index) {
    auto view = viewFor(index);
    view->setFrame({slot * w, 0, w, h});
    sv->addSubview(view);
    slotIndexes_[slot] = index;
  };
  // Current goes first so the visible middle slot keeps the stored view; with one image, slots 2
  // and 0 get copies.
  put(1, current);
  put(2, next);
  put(0, previous);
}

void HomeCarousel::tick() {
  // Set before pageChanged so that a tick landing on slot 1 does not put the timer off.
  isTimerUp_ = true;
  auto sv = scrollView();
  if (!sv) return;
  const double w = slotWidth();
  ui::animate(settings_.slideDuration, [sv, w] { sv->setContentOffset({2 * w, 0}); });
  pageChanged();
}

void HomeCarousel::pageChanged() {
  auto sv = scrollView();
  const int count = static_cast<int>(imageArray_.size());
  if (!sv || count == 0) return;
  const double w = slotWidth();
  // The division truncates: an offset of 2w gives 2, and 1.6w gives 1, which counts as no page
  // change.
  const int slot = static_cast<int>(static_cast<float>(sv->contentOffset().x) / w);
  if (slot == 2) {
    currentIndex_ = currentIndex_ + 1 >= count ? 0 : currentIndex_ + 1;
    place();
    sv->setContentOffset({w, 0});
  } else if (slot == 0) {
    // Steps back with wrap-around: with three images, index 0 becomes 2.
    currentIndex_ = currentIndex_ > 0 && currentIndex_ <= count ? currentIndex_ - 1 : count - 1;
    place();
    sv->setContentOffset({w, 0});
  } else {
    sys::log("没有翻页不做任何改变");
    // Only a rest not caused by a tick, such as a drag back to the middle, delays the next tick.
    if (!isTimerUp_ && moveTimer_) moveTimer_->setFireDate(sys::RunLoop::main().now() + kPutOffSeconds);
    isTimerUp_ = false;
  }
}

void HomeCarousel::replaceImages(const std::vector<std::string>& urls) {
  if (urls.empty()) return;
  imageArray_.clear();
  urls_.clear();
  for (const auto& url : urls) {
    imageArray_.push_back(newImageView(url));
    urls_.push_back(url);
  }
  // Fewer images than the index reached: go on from the last, so the next advance shows the first.
  if (currentIndex_ >= static_cast<int>(imageArray_.size())) currentIndex_ = static_cast<int>(imageArray_.size()) - 1;
}

void HomeCarousel::pause() {
  if (moveTimer_) moveTimer_->setFireDate(sys::Timer::distantFuture);
}

void HomeCarousel::resume() {
  // A fire date in the distant past makes the timer due at once.
  if (moveTimer_) moveTimer_->setFireDate(sys::Timer::distantPast);
}

void HomeCarousel::logTap() const { sys::log(settings_.tapLogLabel + std::to_string(currentIndex_)); }

}  // namespace catalogue
