// The account page: handed values, the avatar (choice sheet, picker, upload) and the hand-offs.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "AccountTest.h"
#include "account/ChangePasswordVC.h"
#include "account/ChangePhoneNumVC.h"
#include "account/MineAccountVC.h"
#include "platform/net/SyncGet.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/TestApi.h"

namespace {

using account::MineAccountVC;

// Only loads under this host are recorded. Any other load never gets its done callback, so it
// stays pending for the whole test.
const char* const kAvatarHost = "http://img.test/";

class AccountPageTest : public AccountTest {
 protected:
  // The fetcher is installed before the launch, so loads made during the launch and the sign-in go
  // through it too.
  void SetUp() override {
    AccountTest::SetUp();
    // Avatar loads wait until the test answers them; the home page's pictures never come.
    ui::ImageLoader::shared().setFetcher([this](const std::string& url, std::function<void(bool, std::string)> done) {
      if (url.rfind(kAvatarHost, 0) == 0) fetches.push_back({url, std::move(done)});
    });
    launchSignedIn();
    // A 2x2 picture (16 bytes = 2 x 2 x 4 channels, all 90) that the page is handed and can be
    // compared against.
    handed = ui::Image::fromPixels(2, 2, std::vector<uint8_t>(16, 90));
  }
  // The loader and the picker devices are shared and outlive the fixture, and the fetcher captures
  // this, so both must be reset before the next test.
  void TearDown() override {
    ui::ImageLoader::shared().reset();
    ui::ImagePickerController::resetDevices();
  }
  // The account-name and bound-number labels both show the masked text, while phoneNum holds the
  // whole number the phone change needs.
  std::shared_ptr<MineAccountVC> openPage(const std::string& phoneNum = "13800138000",
                                          const std::string& masked = "138****8000") {
    auto page = std::make_shared<MineAccountVC>();
    page->setAccountNameStr(masked);
    page->setShopNameStr("惠农示范小店");
    page->setBindPhoneNumStr(masked);
    page->setPhoneNum(phoneNum);
    page->setImage(handed);
    return open(page);
  }
  // A 300x200 JPEG file to pick.
  std::string pictureFile() {
    const std::string path = app.dataDir() + "/picked.jpg";
    // 300 x 200 pixels x 4 channels, all 180, encoded as a JPEG at quality 0.9. Each call writes
    // the same path again.
    auto bytes = ui::Image::fromPixels(300, 200, std::vector<uint8_t>(300 * 200 * 4, 180)).jpegData(0.9);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // Chooses the library in the sheet and picks the picture; the upload's answer arrives.
  void pickAndUpload() {
    // Taps the avatar, picks the library in the sheet, picks the file, then runs until the upload
    // has been answered.
    tapAndWait("change_user_icon:");
    app.alertAction("相册");
    app.pickImage(pictureFile());
    app.runUntilIdle();
  }
  std::shared_ptr<ui::ImagePickerController> presentedPicker() {
    // Null when the top screen is not an image picker.
    return std::dynamic_pointer_cast<ui::ImagePickerController>(app.screen());
  }

  // done takes the success flag and the body bytes held in a string, as the tests below pass them.
  struct Fetch {
    std::string url;
    std::function<void(bool, std::string)> done;
  };
  std::vector<Fetch> fetches;
  ui::Image handed;
};

TEST_F(AccountPageTest, ShowsTheHandedValuesAndARoundAvatar) {
  auto page = openPage();
  EXPECT_EQ(page->title(), "我的账户");
  EXPECT_EQ(page->accountName()->text(), "138****8000");
  EXPECT_EQ(page->shopName()->text(), "惠农示范小店");
  EXPECT_EQ(page->bindPhoneNum()->text(), "138****8000");
  auto head = page->headImageView();
  EXPECT_EQ(head->image(), handed);
  // A corner radius of half the width makes the square head round.
  EXPECT_EQ(head->layer().cornerRadius, head->frame().width() / 2);
  EXPECT_TRUE(head->clipsToBounds());
  EXPECT_TRUE(fetches.empty());  // no stored address
}

TEST_F(AccountPageTest, EachAppearanceLoadsTheStoredAddress) {
  core::SaveInfo::shareSaveInfo().setUserImageUrl("http://img.test/a.jpg");
  auto page = openPage();
  // Opening the page is an appearance, so the stored address is fetched once. While that fetch is
  // pending, the head shows the placeholder.
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(fetches[0].url, "http://img.test/a.jpg");
  EXPECT_EQ(ui::ImageLoader::placeholderName(*page->headImageView()), "商品默认图");
}

// The choice is the sheet button tapped. frontCamera is whether a front camera is reported, picker
// is whether a picker should be presented, and source is the picker's expected source.
struct SheetCase {
  const char* name;
  const char* choice;
  bool frontCamera;
  bool picker;
  ui::ImagePickerSourceType source;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class AccountSheetTest : public AccountPageTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(AccountSheetTest, TheChoiceOpensThePicker) {
  const SheetCase& c = GetParam();
  // Set before the page opens, so the sheet's choice sees it.
  ui::ImagePickerController::setCameraDeviceAvailable(ui::ImagePickerCameraDevice::Front, c.frontCamera);
  openPage();
  tapAndWait("change_user_icon:");
  auto dialogs = ui::test::dialogs(app.window());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "选择方式");
  EXPECT_EQ(dialogs[0].buttons, (std::vector<std::string>{"相机", "相册", "取消"}));
  app.alertAction(c.choice);
  auto picker = presentedPicker();
  ASSERT_EQ(picker != nullptr, c.picker);
  if (picker) {
    EXPECT_EQ(picker->sourceType(), c.source);
    EXPECT_TRUE(picker->wasPresentedAnimated());
    // Cancelling must return to the account page, and nothing is uploaded, so no request goes out.
    ui::test::cancelPicker(*picker);
    EXPECT_TRUE(app.screenAs<MineAccountVC>());
  }
  EXPECT_TRUE(app.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, AccountSheetTest,
    ::testing::Values(SheetCase{"Cancel", "取消", true, false, ui::ImagePickerSourceType::PhotoLibrary},
                      SheetCase{"CameraWithFrontCamera", "相机", true, true, ui::ImagePickerSourceType::Camera},
                      SheetCase{"CameraWithoutFrontCamera", "相机", false, true,
                                ui::ImagePickerSourceType::PhotoLibrary},
                      SheetCase{"Library", "相册", true, true, ui::ImagePickerSourceType::PhotoLibrary}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountPageTest, TheUploadSendsA120PointJpegAndShowsThePickedPicture) {
  auto page = openPage();
  pickAndUpload();
  auto requests = app.requestsTo("app/image/upload_avatar");
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_TRUE(r.signatureValid);
  // Only token, user_id and mk go as fields. mk is copied from the request itself, so any value is
  // accepted.
  EXPECT_EQ(r.fields, (Fields{{"token", demo::demoAccount().token},
                              {"user_id", demo::demoAccount().userId},
                              {"mk", r.fields.at("mk")}}));
  ASSERT_EQ(r.parts.size(), 1u);
  EXPECT_EQ(r.parts[0].name, "img");
  // The part is called ".png" although its content type and bytes are JPEG.
  EXPECT_EQ(r.parts[0].fileName, ".png");
  EXPECT_EQ(r.parts[0].contentType, "image/jpeg");
  auto sentImage = ui::Image::fromData(std::vector<uint8_t>(r.parts[0].bytes.begin(), r.parts[0].bytes.end()));
  EXPECT_EQ(sentImage.pixelWidth(), 120);
  EXPECT_EQ(sentImage.pixelHeight(), 120);

  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"头像上传成功"});
  const std::string stored = sys::textValue(core::SaveInfo::shareSaveInfo().userImageUrl());
  EXPECT_EQ(stored.rfind("http://" + app.backend().host() + "/upload/avatar/", 0), 0u) << stored;
  // The picked 300x200 picture, reduced to cover the 120x120 the upload and the head need.
  EXPECT_EQ(page->headImageView()->image().text(), "picked.jpg");
  // The 300x200 picture is scaled by 120 / 200 = 0.6 to 180x120, which is the smallest size at the
  // same aspect ratio that covers 120x120.
  EXPECT_EQ(page->headImageView()->image().pixelWidth(), 180);
  EXPECT_EQ(page->headImageView()->image().pixelHeight(), 120);
  EXPECT_TRUE(app.screenAs<MineAccountVC>());
  // The stored address lies under the demo host's /upload/avatar/, and fetching it returns exactly
  // the bytes that were sent.
  auto served = sys::syncGet(stored);  // the demo serves the uploaded picture back
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.body, r.parts[0].bytes);
}

TEST_F(AccountPageTest, APendingLoadOfTheOldAvatarNeverReplacesTheNewPicture) {
  core::SaveInfo::shareSaveInfo().setUserImageUrl("http://img.test/old.jpg");
  auto page = openPage();
  pickAndUpload();  // closing the picker loads the old address again
  // One fetch comes from the first appearance and one from the reappearance after the picker
  // closes. Both are answered only after the upload.
  ASSERT_EQ(fetches.size(), 2u);
  auto old = ui::Image::fromPixels(4, 4, std::vector<uint8_t>(64, 10)).jpegData(1.0);
  // Each pending load is answered late with a 4x4 picture, and the head must keep the 180-wide
  // picked picture.
  for (auto& f : fetches) f.done(true, std::string(old.begin(), old.end()));
  app.runUntilIdle();
  EXPECT_EQ(page->headImageView()->image().pixelWidth(), 180);
}

TEST_F(AccountPageTest, TheNextAppearanceLoadsTheNewlyStoredAddress) {
  core::SaveInfo::shareSaveInfo().setUserImageUrl("http://img.test/old.jpg");
  // Overrides the demo's upload answer so that a known address comes back.
  app.backend().answer("app/image/upload_avatar", answer(1, "", Value{{"img_path", "http://img.test/new.jpg"}}));
  auto page = openPage();
  pickAndUpload();
  EXPECT_EQ(core::SaveInfo::shareSaveInfo().userImageUrl(), "http://img.test/new.jpg");
  EXPECT_EQ(page->headImageView()->image().pixelWidth(), 180);
  // Cleared so that the only fetch counted is the one made when the page appears again.
  fetches.clear();
  tapAndWait("loginPasswordClick:");
  // Pushing the password screen and going back makes the account page appear again.
  app.tap("leftNavBtnClick:");
  app.runUntilIdle();
  ASSERT_EQ(app.screen(), page);
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(fetches[0].url, "http://img.test/new.jpg");
}

TEST_F(AccountPageTest, ANullAddressRemovesTheStoredOne) {
  core::SaveInfo::shareSaveInfo().setUserImageUrl("http://img.test/old.jpg");
  app.backend().answer("app/image/upload_avatar", answer(1, "", Value{{"img_path", nullptr}}));
  auto page = openPage();
  pickAndUpload();
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"头像上传成功"});
  // A null img_path still counts as a success, but it removes the stored address instead of
  // keeping the old one.
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().userImageUrl().is_null());
  EXPECT_EQ(page->headImageView()->image().pixelWidth(), 180);
}

// Only a text that is an http(s) address with a host is kept; anything else counts as no address:
// the stored one is removed and the next appearance loads nothing.
TEST_F(AccountPageTest, OnlyAnHttpAddressIsStored) {
  struct Case {
    const char* name;
    Value path;
    bool stored;
  };
  // Each case sends its img_path and expects either that exact value stored or nothing. "too long"
  // puts kMaxAddressBytes letters after the host prefix, which takes it past the limit.
  const Case cases[] = {
      {"https", "https://img.test/new.jpg", true},
      {"scheme in capitals, port", "HTTP://img.test:8080/new.jpg", true},
      {"javascript", "javascript:alert(1)", false},
      {"file", "file:///etc/passwd", false},
      {"no host", "http:///new.jpg", false},
      {"scheme alone", "https://", false},
      {"relative", "/upload/avatar/new.jpg", false},
      {"line break", "http://img.test/a\n.jpg", false},
      {"escape sequence", "http://img.test/\x1b[2J.jpg", false},
      {"too long", "http://img.test/" + std::string(core::SaveInfo::kMaxAddressBytes, 'a'), false},
      {"object", Value{{"url", "http://img.test/a.jpg"}}, false},
      {"number", 12345, false},
      {"list", Value{"http://img.test/a.jpg"}, false},
  };
  auto page = openPage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same page is reused for every case, so the old address and the toasts are reset before
    // each upload.
    core::SaveInfo::shareSaveInfo().setUserImageUrl("http://img.test/old.jpg");
    app.clearToasts();
    app.backend().answer("app/image/upload_avatar", answer(1, "", Value{{"img_path", c.path}}));
    pickAndUpload();
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"头像上传成功"});
    EXPECT_EQ(core::SaveInfo::shareSaveInfo().userImageUrl(), c.stored ? c.path : Value());
    EXPECT_EQ(page->headImageView()->image().pixelWidth(), 180);
  }
}

TEST_F(AccountPageTest, FailedUploadsKeepTheStoredAddress) {
  core::SaveInfo::shareSaveInfo().setUserImageUrl("http://img.test/old.jpg");
  openPage();
  app.backend().answer("app/image/upload_avatar", answer(0, "图片过大"));
  // A code 0 answer shows no toast here, and the stored address survives it.
  pickAndUpload();
  EXPECT_TRUE(app.toastTexts().empty());
  app.backend().setFault("app/image/upload_avatar", shoptest::FakeBackend::Fault::ServerError);
  pickAndUpload();
  // A server error gives two toasts, first the upload layer's and then the page's.
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"上传失败", "头像上传失败"}));
  app.clearToasts();
  // The toasts are cleared so that only the empty body's toast is compared next.
  app.backend().setFault("app/image/upload_avatar", shoptest::FakeBackend::Fault::EmptyBody);
  pickAndUpload();
  EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"服务器异常"});  // an answer, not an upload failure
  EXPECT_EQ(core::SaveInfo::shareSaveInfo().userImageUrl(), "http://img.test/old.jpg");
}

TEST_F(AccountPageTest, HackerPresentsTheLoginScreen) {
  // The message "Hacker!" with code 0 signs the user out and brings up the login screen, rather
  // than showing a plain failure.
  app.backend().answer("app/image/upload_avatar", answer(0, "Hacker!"));
  openPage();
  pickAndUpload();
  expectSignedOutOnLogin();
}

TEST_F(AccountPageTest, ThePasswordRowPushesThePasswordChange) {
  auto page = openPage();
  // The flag is cleared first, so the check below shows the row tap setting it again before the
  // push.
  page->setHidesBottomBarWhenPushed(false);
  tapAndWait("loginPasswordClick:");
  EXPECT_TRUE(app.screenAs<account::ChangePasswordVC>());
  EXPECT_TRUE(page->hidesBottomBarWhenPushed());
}

// lastFour is what the phone change should receive as its number, taken from the end of the masked
// label rather than from the whole number.
struct BindCase {
  const char* name;
  const char* phoneNum;
  const char* masked;
  const char* lastFour;  // null: not opened
};

void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }

class AccountBindTest : public AccountPageTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(AccountBindTest, ThePhoneChangeNeedsTheWholeBoundNumber) {
  const BindCase& c = GetParam();
  openPage(c.phoneNum, c.masked);
  tapAndWait("bindPhoneClick:");
  auto change = app.screenAs<account::ChangePhoneNumVC>();
  if (!c.lastFour) {
    EXPECT_FALSE(change);
    EXPECT_EQ(app.toastTexts(), std::vector<std::string>{"未获取到绑定手机号，请稍后重试"});
    return;
  }
  ASSERT_TRUE(change);
  EXPECT_EQ(change->phoneNumStr(), c.lastFour);
  EXPECT_EQ(change->accountNameStr(), c.phoneNum);
}

// The cases run as follows. "138****8000" gives "8000". A label of "80", shorter than four
// characters, is passed whole. An empty number, or a number that is itself masked, does not open
// the change screen and shows a toast instead.
INSTANTIATE_TEST_SUITE_P(Numbers, AccountBindTest,
                         ::testing::Values(BindCase{"Masked", "13800138000", "138****8000", "8000"},
                                           BindCase{"ShortLabel", "13800138000", "80", "80"},
                                           BindCase{"NoNumberYet", "", "", nullptr},
                                           BindCase{"MaskedNumberOnly", "138****8000", "138****8000", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
