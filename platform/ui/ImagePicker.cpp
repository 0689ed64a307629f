/*
 * Runs the image picker controller: camera availability per device held in statics shared by all
 * pickers, source selection that refuses an unavailable source, a view with a title and a cancel
 * button, and two ways a choice reaches the delegate. finishPicking reduces the image to
 * pickedImageSize_ and builds the info; pickFile decodes on a one-at-a-time worker lane under a
 * HUD, then calls finishPicking or `failed` on the main run loop. The test helpers decode
 * synchronously and then call finishPicking or cancel.
 */
#include "platform/ui/ImagePicker.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Workers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"

namespace ui {

namespace {
bool& cameraAvailable(ImagePickerCameraDevice d) {
  // Both start false, so no camera exists until one is set; the values stay for every picker until
  // resetDevices.
  static bool rear = false, front = false;
  return d == ImagePickerCameraDevice::Front ? front : rear;
}
}  // namespace

std::string sourceTypeText(ImagePickerSourceType t) {
  switch (t) {
    case ImagePickerSourceType::PhotoLibrary: return "photoLibrary";
    case ImagePickerSourceType::Camera: return "camera";
    case ImagePickerSourceType::SavedPhotosAlbum: return "savedPhotosAlbum";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

void ImagePickerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

ImagePickerController::ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType t) {
  if (t == ImagePickerSourceType::Camera)
    return isCameraDeviceAvailable(ImagePickerCameraDevice::Rear) ||
           isCameraDeviceAvailable(ImagePickerCameraDevice::Front);
  // The library and the saved album are always available.
  return true;
}

bool ImagePickerController::isCameraDeviceAvailable(ImagePickerCameraDevice d) { return cameraAvailable(d); }

void ImagePickerController::setCameraDeviceAvailable(ImagePickerCameraDevice d, bool available) {
  cameraAvailable(d) = available;
}

void ImagePickerController::resetDevices() {
  cameraAvailable(ImagePickerCameraDevice::Rear) = false;
  cameraAvailable(ImagePickerCameraDevice::Front) = false;
}

void ImagePickerController::setSourceType(ImagePickerSourceType t) {
  if (!isSourceTypeAvailable(t)) {
    sys::logf("image picker: source %s is not available", sourceTypeText(t).c_str());
    return;
  }
  sourceType_ = t;
}

void ImagePickerController::viewDidLoad() {
  auto title = std::make_shared<Label>(Rect{0, 20, view()->bounds().width(), 44});
  title->setOutletName("pickerTitle");
  title->setTextAlignment(TextAlignment::Center);
  title->setText(sourceType_ == ImagePickerSourceType::Camera ? "相机" : "照片");
  view()->addSubview(title);
  auto cancelButton = std::make_shared<Button>(Rect{view()->bounds().width() - 60, 20, 60, 44});
  cancelButton->setOutletName("pickerCancel");
  cancelButton->setTitle("取消");
  // Weak, so the button's handler does not keep the picker alive; a tap after the picker is gone
  // does nothing.
  std::weak_ptr<ImagePickerController> weak = selfAs<ImagePickerController>();
  cancelButton->addTarget(
      "cancel:",
      [weak](Control&) {
        if (auto p = weak.lock()) p->cancel();
      },
      ControlEvent::TouchUpInside);
  view()->addSubview(cancelButton);
}

void ImagePickerController::cancel() {
  // Keeps the picker alive through the delegate call even if that call drops every other owner.
  auto keep = shared_from_this();
  if (auto d = delegate()) d->imagePickerControllerDidCancel(*this);
  else dismissViewControllerAnimated(true);
}

void ImagePickerController::finishPicking(const Image& image, const std::string& filePath) {
  auto keep = shared_from_this();
  ImagePickerInfo info;
  // With the default zero size the picture stays whole, as the header states.
  info.originalImage = image.reducedToCover(pickedImageSize_);
  // Without editing, editedImage stays a null image.
  if (allowsEditing_) info.editedImage = info.originalImage;
  info.filePath = filePath;
  // With no delegate, the pick goes nowhere.
  if (auto d = delegate()) d->didFinishPickingMediaWithInfo(*this, info);
}

namespace {

int decoding = 0;

}  // namespace

int ImagePickerController::decodesInFlight() { return decoding; }

void ImagePickerController::pickFile(const std::string& filePath, std::function<void()> failed) {
  // A single lane for all pickers, made on the first pickFile.
  static const sys::Workers::Lane lane = sys::Workers::shared().addLane(1);
  auto hud = ProgressHUD::showHUDAddedTo(view(), true);
  hud->setRemoveFromSuperViewOnHide(true);
  ++decoding;
  std::weak_ptr<ImagePickerController> weak = selfAs<ImagePickerController>();
  sys::Workers::shared().submitForMain(
      lane,
      [weak, filePath, failed = std::move(failed), pixels = pickedImageSize_,
       hud = std::weak_ptr<ProgressHUD>(hud)](std::stop_token stop) -> std::function<void()> {
        Image image = Image::fromFile(filePath, pixels, stop);
        return [weak, filePath, failed, hud, image] {
          // Decremented before the picker check, so the count falls even when the picker is gone.
          --decoding;
          if (auto h = hud.lock()) h->hide(true);
          auto picker = weak.lock();
          if (!picker) return;
          if (image.isNull()) {
            if (failed) failed();
          } else {
            picker->finishPicking(image, filePath);
          }
        };
      });
}

namespace test {

bool pickImage(ImagePickerController& picker, const std::string& filePath) {
  // Decodes on the calling thread: no HUD, and decodesInFlight is not touched.
  Image image = Image::fromFile(filePath, picker.pickedImageSize());
  if (image.isNull()) return false;
  picker.finishPicking(image, filePath);
  return true;
}

bool pickImage(const std::shared_ptr<ImagePickerController>& picker, const std::string& filePath) {
  // A null picker answers false.
  return picker && pickImage(*picker, filePath);
}

bool cancelPicker(ImagePickerController& picker) {
  picker.cancel();
  return true;
}

}  // namespace test

}  // namespace ui
