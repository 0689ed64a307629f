// The terminal front end apart from its input and output: when a screen is printed, what a tap
// on a text reaches, picking a picture for the image picker, and the printed screen (toasts once,
// control characters escaped).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <optional>
#include <regex>

#include "app/Commands.h"
#include "app/ScreenText.h"
#include "app/Settle.h"
#include "app/Touch.h"
#include "catalogue/ClassifyVC.h"
#include "catalogue/CompositeVC.h"
#include "core/signin/SaveInfo.h"
#include "core/ui/Toast.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TestApi.h"
#include "testing/AppHarness.h"
#include "testing/demo/CatalogueData.h"
#include "testing/demo/DemoBackend.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kLate = 1e-6;  // a look just after a limit, clear of rounding

// ---- when a screen is printed

struct Look {
  double at;          // seconds after the command
  int calls;          // back-end calls in flight
  int outside;        // outside work in flight (calls and pictures)
  double nextOneShot; // seconds after the command; kNever for none
  std::optional<double> expected;  // nothing: print now; else the wait before the next look
};

TEST(TerminalSettle, PrintsOnceIdleAndHoldsOnlyForCallsAndSoonWork) {
  using T = app::SettleTimes;
  struct Case {
    const char* name;
    double minimumWait;
    std::vector<Look> looks;
  };
  const Case cases[] = {
      {"idle: printed once idle has held a moment",
       0,
       {{0, 0, 0, kNever, T::kPoll}, {T::kConfirm + kLate, 0, 0, kNever, std::nullopt}}},
      {"work due after half a second does not hold",
       0,
       {{0, 0, 0, 0.6, T::kPoll}, {T::kConfirm + kLate, 0, 0, 0.6, std::nullopt}}},
      {"a press debounce, then its call, then the answer's animation",
       0,
       {{0, 0, 0, 0.1, 0.1},
        {0.1, 1, 1, 8.1, T::kPoll},
        {0.15, 0, 0, 0.45, 0.3},
        {0.45, 0, 0, kNever, T::kPoll},
        {0.45 + T::kConfirm + kLate, 0, 0, kNever, std::nullopt}}},
      {"work posted while idle starts the confirmation again",
       0,
       {{0, 0, 0, kNever, T::kPoll}, {0.01, 0, 0, 0.01, T::kPoll}, {0.012, 0, 0, kNever, T::kPoll},
        {0.012 + T::kConfirm / 2, 0, 0, kNever, T::kPoll}, {0.012 + T::kConfirm + kLate, 0, 0, kNever, std::nullopt}}},
      {"wait S waits S seconds first",
       2,
       {{0, 0, 0, kNever, 2.0}, {2, 0, 0, kNever, T::kPoll}, {2 + T::kConfirm + kLate, 0, 0, kNever, std::nullopt}}},
      {"pictures hold the screen only briefly",
       0,
       {{0, 0, 3, kNever, T::kPoll}, {T::kPictureGrace / 2, 0, 2, kNever, T::kPoll},
        {T::kPictureGrace + kLate, 0, 2, kNever, std::nullopt}}},
      {"a call never answered is cut at the cap",
       0,
       {{0, 1, 1, 8, T::kPoll}, {T::kCap - 1, 1, 1, 8, T::kPoll}, {T::kCap, 1, 1, 8, std::nullopt}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app::Settle settle;
    const double start = 500;
    settle.start(start, c.minimumWait);
    for (const auto& look : c.looks) {
      SCOPED_TRACE("look at " + std::to_string(look.at));
      app::AppActivity activity{look.calls, look.outside, start + look.nextOneShot};
      std::optional<double> got = settle.look(start + look.at, activity);
      EXPECT_EQ(got.has_value(), look.expected.has_value());
      if (got && look.expected) {
        EXPECT_NEAR(*got, *look.expected, 1e-9);
      }
    }
  }
}

// ---- the app with the demo account signed in

class TerminalScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.setScreenSize(375, 667);
    demo::installDemo(app.backend());
  }
  void launchSignedIn() {
    sys::UserDefaults::standard().setObject("CFBundleVersion", sys::Bundle::main().infoValue("CFBundleVersion"));
    const demo::DemoAccount& account = demo::demoAccount();
    auto& info = core::SaveInfo::shareSaveInfo();
    info.setUser_id(account.userId);
    info.setToken(account.token);
    info.setLoginName(account.phone);
    app.launch();
    app.runUntilIdle();
  }
  void settle() {
    app.advance(1);
    app.runUntilIdle();
    app.advance(1);
  }
  std::string tap(const std::string& name) {
    std::string why = app::tapElement(app.window(), name);
    settle();
    return why;
  }
  std::string fileWith(const std::string& name, const std::string& bytes) {
    std::string path = app.dataDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  shoptest::AppHarness app;
};

TEST_F(TerminalScreenTest, ATextTapsTheElementOverItOrSaysWhatToTapInstead) {
  launchSignedIn();
  // A label with no element over it: the answer names the numbered element beside it.
  std::string why = tap("非转基因 健康烹饪");
  EXPECT_TRUE(std::regex_search(why, std::regex(R"(^"非转基因 健康烹饪" is a label; tap the button beside it: \[\d+\]$)")))
      << why;
  EXPECT_THAT(why, Not(HasSubstr("disabled")));
  EXPECT_THAT(tap("没有这个"), HasSubstr("There is no element \"没有这个\""));

  // The categories page: a section header's title taps its header, which opens that class's list.
  ui::test::selectTab(*app.screen()->tabBarController(), 1);
  app.runUntilIdle();
  ASSERT_TRUE(app.screenAs<catalogue::ClassifyVC>()) << app.outline();
  EXPECT_EQ(tap("大米面粉"), "");
  auto list = app.screenAs<catalogue::CompositeVC>();
  ASSERT_TRUE(list) << app.outline();
  EXPECT_EQ(list->gc_id(), "12");
  EXPECT_THAT(tap("tipView"), "\"tipView\" is hidden.");
}

TEST_F(TerminalScreenTest, PickHandsAPngOrJpegToThePresentedPicker) {
  struct Delegate : ui::ImagePickerDelegate {
    std::vector<std::string> picked;
    void didFinishPickingMediaWithInfo(ui::ImagePickerController&, const ui::ImagePickerInfo& info) override {
      picked.push_back(info.filePath);
    }
  };
  launchSignedIn();
  const std::string png = demo::cataloguePicturePng("goods-1.png");
  ASSERT_FALSE(png.empty());
  const std::string good = fileWith("me.png", png);
  EXPECT_THAT(app::pickPicture(app.window(), good), HasSubstr("There is no image picker on screen"));

  auto delegate = std::make_shared<Delegate>();
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setDelegate(delegate);
  app.screen()->presentViewController(picker, false);
  app.runUntilIdle();

  struct Case {
    const char* name;
    std::string file;
    std::string why;  // empty: picked
  };
  const Case cases[] = {
      {"missing file", app.dataDir() + "/none.png", "Cannot read the file"},
      {"a text file", fileWith("notes.txt", "just text, not a picture"), "is not a PNG or JPEG picture"},
      {"a GIF", fileWith("a.gif", "GIF89a\x01\x00\x01\x00"), "is not a PNG or JPEG picture"},
      {"a cut PNG", fileWith("cut.png", png.substr(0, 40)), "cannot be read as a picture"},
      {"a PNG", good, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why = app::pickPicture(app.window(), c.file);
    if (c.why.empty()) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_THAT(why, HasSubstr(c.why));
    }
  }
  EXPECT_EQ(delegate->picked, std::vector<std::string>{good});
  EXPECT_TRUE(app::isPngOrJpeg("\xff\xd8\xff\xe0"));
}

TEST_F(TerminalScreenTest, PrintsEachToastOnceAndOutsideTextsEscaped) {
  launchSignedIn();
  size_t shown = ui::ProgressHUD::history().size();
  app::screenText(app.window(), shown, 0);

  core::showToast("失败\x1b[2J\a\n[1] Button fake");
  app.screen()->setTitle("首\r页");
  std::string first = app::screenText(app.window(), shown, 1.25);
  EXPECT_THAT(first, HasSubstr("Toast: 失败\\e[2J\\u0007\\n[1] Button fake\n"));
  EXPECT_THAT(first, HasSubstr("Screen: HomePageVC \"首\\r页\"   (1.2 s after start)\n"));
  EXPECT_THAT(first, Not(HasSubstr("Toast \""))) << "the toast is not repeated inside the outline";
  for (char c : first) EXPECT_FALSE(c == '\x1b' || c == '\a' || c == '\r') << first;

  std::string second = app::screenText(app.window(), shown, 1.5);
  EXPECT_THAT(second, Not(HasSubstr("Toast"))) << "the toast still shows but was printed already";

  auto alert = ui::AlertController::create("提示\x1b]0;x", "消息\r\n伪造", ui::AlertControllerStyle::Alert);
  alert->addAction(ui::AlertAction::create("好\a", ui::AlertActionStyle::Default));
  app.screen()->presentViewController(alert, false);
  EXPECT_THAT(app::screenText(app.window(), shown, 2),
              HasSubstr("Dialog: 提示\\e]0;x - 消息\\r\\n伪造  [好\\u0007]  (answer with: alert TITLE)\n"));
}

TEST(TerminalCommands, PickTakesAFile) {
  struct Case {
    const char* line;
    std::string target;  // empty: an error
  };
  const Case cases[] = {
      {"pick /tmp/me.png", "/tmp/me.png"},
      {"pick \"/tmp/my photo.jpg\"", "/tmp/my photo.jpg"},
      {"pick /tmp/my photo.jpg", "/tmp/my photo.jpg"},
      {"pick", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    app::ParseResult r = app::parseCommand(c.line);
    if (c.target.empty()) {
      EXPECT_FALSE(r.command);
      EXPECT_THAT(r.error, HasSubstr("picture file"));
    } else {
      ASSERT_TRUE(r.command) << r.error;
      EXPECT_EQ(r.command->kind, app::Command::Kind::Pick);
      EXPECT_EQ(r.command->target, c.target);
    }
  }
  EXPECT_THAT(app::helpText(), HasSubstr("pick FILE"));
}

}  // namespace
