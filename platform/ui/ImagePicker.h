#pragma once
// The image picker: photo library or camera (only where a camera is set available), presented
// with presentViewController; the person's choice comes to the delegate. ui::test::pickImage
// plays a choice from an image file.
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"

namespace ui {

class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
enum class ImagePickerCameraDevice { Rear, Front };
std::string sourceTypeText(ImagePickerSourceType t);  // "photoLibrary", "camera", "savedPhotosAlbum"

// What was picked ("UIImagePickerControllerOriginalImage" and friends).
struct ImagePickerInfo {
  Image originalImage;
  Image editedImage;
  std::string mediaType = "public.image";
  std::string filePath;  // where the picked image came from
};

class ImagePickerDelegate {
 public:
  virtual ~ImagePickerDelegate() = default;
  virtual void didFinishPickingMediaWithInfo(ImagePickerController&, const ImagePickerInfo&) {}
  // The default dismisses the picker, as the platform does when the delegate does not answer.
  virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

class ImagePickerController : public ViewController {
 public:
  ImagePickerController();

  static bool isSourceTypeAvailable(ImagePickerSourceType t);
  static bool isCameraDeviceAvailable(ImagePickerCameraDevice d);
  // Tests (and the app on a machine with a camera) say which cameras exist. Default: none.
  static void setCameraDeviceAvailable(ImagePickerCameraDevice d, bool available);
  static void resetDevices();

  ImagePickerSourceType sourceType() const { return sourceType_; }
  // An unavailable source is refused (logged) and the picker keeps its source.
  void setSourceType(ImagePickerSourceType t);
  ImagePickerCameraDevice cameraDevice() const { return cameraDevice_; }
  void setCameraDevice(ImagePickerCameraDevice d) { cameraDevice_ = d; }
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool a) { allowsEditing_ = a; }
  // The pixels the chosen picture must cover (what its user needs): a larger one comes reduced,
  // its aspect kept, and only one full decode is ever held for it. Zero (the default): whole.
  Size pickedImageSize() const { return pickedImageSize_; }
  void setPickedImageSize(Size pixels) { pickedImageSize_ = pixels; }

  std::shared_ptr<ImagePickerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ImagePickerDelegate>& d) { delegate_ = d; }

  // The person cancels (the picker's "取消" button).
  void cancel();
  // The person picks `image` (from `filePath`).
  void finishPicking(const Image& image, const std::string& filePath = "");
  // The person picks the picture file: decoded on a worker, reduced to the picked size, under a
  // busy overlay; then handed over as finishPicking does. `failed` runs instead when the file
  // cannot be decoded. Nothing runs once the picker is gone.
  void pickFile(const std::string& filePath, std::function<void()> failed);
  // Picked files being decoded now (all pickers).
  static int decodesInFlight();

  void viewDidLoad() override;

 private:
  ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
  ImagePickerCameraDevice cameraDevice_ = ImagePickerCameraDevice::Rear;
  bool allowsEditing_ = false;
  Size pickedImageSize_;
  std::weak_ptr<ImagePickerDelegate> delegate_;
};

namespace test {

// Loads the file as an image (reduced to the picker's picked size) and hands it to the picker's
// delegate. False when the file is not an image.
bool pickImage(ImagePickerController& picker, const std::string& filePath);
bool pickImage(const std::shared_ptr<ImagePickerController>& picker, const std::string& filePath);
bool cancelPicker(ImagePickerController& picker);

}  // namespace test

}  // namespace ui
