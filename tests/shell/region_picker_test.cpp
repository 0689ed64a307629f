// The region picker: its five requests and the picked text, the notification per opener, the
// return to the opener wherever it stands, the "Hacker!" rule at every step and the answers that
// fill nothing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/DemoBackend.h"
#include "logic/core/region/CityNameModel.h"
#include "logic/core/region/RegionChain.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "regionpicker/ChooseCityTableViewCell.h"
#include "regionpicker/ChooseCityVC.h"
#include "regionpicker/ChooseTownVC.h"
#include "regionpicker/ChooseVillageVC.h"
#include "regionpicker/CountyVC.h"
#include "regionpicker/DistrictVC.h"
#include "regionpicker/ProvincialCityVC.h"
#include "screenparts/GHControl.h"
#include "screenparts/RootVC.h"
#include "shell/LoginVC.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

namespace {

using Fields = shoptest::SentFields;
using Request = shoptest::FakeBackend::Request;
using Response = shoptest::FakeBackend::Response;

// The ten stored keys as name and id pairs from province down to village. storedKeys reads them in
// this order, so index 2k is a level's name and 2k+1 its id, and stored[8] is the village name.
const char* const kRegionKeys[] = {"province_name", "province_id", "city_name", "city_id",      "county_name",
                                   "county_id",     "town_name",   "town_id",   "village_name", "village_id"};

// Two entries per parent: ids are the parent's id followed by 1 or 2 ("0" has "1" and "2").
const std::map<std::string, std::vector<std::string>> kNamesByRegion = {
    {"province", {"河南省", "河北省"}}, {"city", {"郑州市", "开封市"}},    {"county", {"中牟县", "新郑市"}},
    {"town", {"官渡镇", "韩寺镇"}},     {"village", {"大孟村", "西营村"}},
};

// Fake get_region answer that builds two entries for whatever level is asked. Each id is the
// parent id with 1 or 2 appended, for example region county with parent_id 21 gives ids 211 and
// 212. The names come from kNamesByRegion. at() throws on a missing field or an unknown region, so
// only the five levels in the map can be answered.
Response pickerRegionAnswer(const Request& r) {
  const std::string region = r.fields.at("region");
  const std::string parent = r.fields.at("parent_id");
  // The top level is asked with parent_id 0 and gets ids 1 and 2 rather than 01 and 02, which
  // keeps the id chain in the tests as short digit strings such as 2, 21, 212.
  const std::string prefix = parent == "0" ? "" : parent;
  Value data = Value::array();
  for (int n = 1; n <= 2; ++n) {
    // Row n-1 gets the n-th name, so row 0 always shows the first name of the level.
    data.push_back(Value{{region + "_id", prefix + std::to_string(n)},
                         {region + "_name", kNamesByRegion.at(region)[static_cast<size_t>(n - 1)]},
                         {"parent_id", parent}});
  }
  // Code 1 with an empty msg is the accepted shape that the picker turns into rows.
  return Value{{"code", 1}, {"msg", ""}, {"data", data}};
}

// A screen that opens the picker as the registration and the address editor do, and keeps the
// texts the picker announces to it.
class PickerOpener : public screenparts::RootVC {
 public:
  // The flag chooses both the notification name the opener listens for and whether openPicker
  // marks the picker as opened from the address editor.
  explicit PickerOpener(bool receiveAddress) : receiveAddress_(receiveAddress) {}
  void viewDidLoad() override {
    RootVC::viewDidLoad();
    setTitle("opener");
    // The closure captures only a weak pointer, so the registration does not hold the screen. Once
    // the opener is gone, a late post does nothing.
    std::weak_ptr<PickerOpener> weak = selfAs<PickerOpener>();
    const std::string name = core::region::notificationName(receiveAddress_);
    // The text is read from userInfo under a key equal to the notification name, matching the
    // single-key userInfo checked in the notification test.
    observer_ = sys::NotificationCenter::defaultCenter().addObserver(name, [weak, name](const sys::Notification& n) {
      if (auto self = weak.lock()) self->received.push_back(sys::memberText(n.userInfo, name));
    });
  }
  void openPicker() {
    screenparts::GHControl::defultsForEmpty();
    auto picker = std::make_shared<regionpicker::ChooseCityVC>();
    // The flag is set only when true. The notification test shows the first step reports false
    // when it is not set.
    if (receiveAddress_) picker->setIsReceiveAddressClick(true);
    navigationController()->pushViewController(picker, true);
  }
  std::vector<std::string> received;

 private:
  bool receiveAddress_;
  // Kept as a member so the registration token lives as long as the opener does.
  sys::NotificationCenter::Token observer_;
};

class RegionPickerTest : public ::testing::Test {
 protected:
  shoptest::AppHarness app;

  void SetUp() override {
    // The demo backend is installed first, and the get_region handler added after it is the one
    // these tests answer with. Requests and toasts are then forgotten, so every count in a test
    // starts from the picker alone.
    demo::installDemo(app.backend());
    app.backend().on("app/Address/get_region", pickerRegionAnswer);
    shoptest::launchSignedIn(app);
    shoptest::forgetRequestsAndToasts(app);
  }

  // Pushes `fillers` plain screens on the home tab's stack, then the opener, which opens the picker.
  std::shared_ptr<PickerOpener> openPicker(bool receiveAddress, int fillers = 1) {
    auto nav = app.screen()->navigationController();
    // With no fillers the opener sits right above the stack's root, at index 1. Each filler moves
    // it up by one.
    for (int i = 0; i < fillers; ++i) nav->pushViewController(std::make_shared<screenparts::RootVC>(), false);
    auto opener = std::make_shared<PickerOpener>(receiveAddress);
    nav->pushViewController(opener, false);
    // The posted list is cleared just before opening, so the tests can require exactly one post,
    // or none, from the picker.
    sys::NotificationCenter::defaultCenter().clearPosted();
    opener->openPicker();
    // Lets the first step's request be answered, so its rows exist when openPicker returns.
    app.runUntilIdle();
    return opener;
  }

  // Picks row `row` at each of the remaining steps.
  void pickRows(const std::vector<int>& rows) { shoptest::selectRowsInTurn(app, rows); }

  static std::vector<std::string> storedKeys() {
    std::vector<std::string> out;
    // Ten strings in kRegionKeys order, which the tests compare as whole vectors.
    for (const char* key : kRegionKeys) out.push_back(sys::UserDefaults::standard().stringForKey(key));
    return out;
  }

  static std::vector<sys::Notification> posted(const std::string& name) {
    std::vector<sys::Notification> out;
    for (const auto& n : sys::NotificationCenter::defaultCenter().posted())
      if (n.name == name) out.push_back(n);
    return out;
  }

  // The names the top step's rows show.
  std::vector<std::string> rowNames() const {
    // Only the first step has chooseCitytableView, and the later steps use provinceTableView.
    // tryFind lets the lookup fall through to the second name instead of failing.
    auto table = std::dynamic_pointer_cast<ui::TableView>(app.tryFind("chooseCitytableView"));
    if (!table) table = app.findAs<ui::TableView>("provinceTableView");
    std::vector<std::string> out;
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<regionpicker::ChooseCityTableViewCell>(
          table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
      // A missing cell or label shows as ?, which keeps it apart from an entry whose name is an
      // empty text.
      out.push_back(cell && cell->cityName() ? cell->cityName()->text() : "?");
    }
    return out;
  }
};

TEST_F(RegionPickerTest, FiveStepsAskBelowThePickedEntryStoreTheKeysAndAnnounceTheNamesRunTogether) {
  auto opener = openPicker(false);
  struct Step {
    const char* title;
    std::vector<std::string> rows;
  };
  const Step steps[] = {{"选择城市", {"河南省", "河北省"}},
                        {"市", {"郑州市", "开封市"}},
                        {"县/区", {"中牟县", "新郑市"}},
                        {"乡/镇", {"官渡镇", "韩寺镇"}},
                        {"村", {"大孟村", "西营村"}}};
  // Alternate rows trace the id chain. Row 1 picks province 河北省 with id 2, and row 0 of the cities
  // asked with parent 2 is 郑州市 with id 21. Then row 1 gives 新郑市 with id 212, row 0 gives 官渡镇 with
  // id 2121, and row 1 gives 西营村 with id 21212.
  const int picks[] = {1, 0, 1, 0, 1};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(steps[i].title);
    EXPECT_EQ(app.screen()->title(), steps[i].title);
    EXPECT_EQ(rowNames(), steps[i].rows);
    // Each pick is followed by runUntilIdle, so the next step's request is answered before its
    // title and rows are checked.
    app.selectRow(0, picks[i]);
    app.runUntilIdle();
  }
  // Each request after the first carries the id picked at the step before it as parent_id.
  EXPECT_EQ(shoptest::sentFields(app, core::region::kRegionPath),
            (std::vector<Fields>{{{"parent_id", "0"}, {"region", "province"}},
                                 {{"parent_id", "2"}, {"region", "city"}},
                                 {{"parent_id", "21"}, {"region", "county"}},
                                 {{"parent_id", "212"}, {"region", "town"}},
                                 {{"parent_id", "2121"}, {"region", "village"}}}));
  EXPECT_EQ(storedKeys(), (std::vector<std::string>{"河北省", "2", "郑州市", "21", "新郑市", "212", "官渡镇", "2121",
                                                    "西营村", "21212"}));
  // The announced text is the five picked names joined with no separator.
  EXPECT_EQ(opener->received, (std::vector<std::string>{"河北省郑州市新郑市官渡镇西营村"}));
  EXPECT_EQ(app.screen(), opener);
}

TEST_F(RegionPickerTest, RowsAre50HighAndStepThreeTableStartsBelowTheBar) {
  openPicker(false);
  pickRows({0, 0});
  auto county = app.screenAs<regionpicker::CountyVC>();
  ASSERT_TRUE(county) << app.outline();
  auto table = county->provinceTableView();
  // The third step's table starts 64 points down and fills the rest of the screen's height.
  EXPECT_EQ(table->frame(), ui::Rect(0, 64, ui::Screen::mainBounds().width(), ui::Screen::mainBounds().height() - 64));
  EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).height(), 50);
  EXPECT_TRUE(table->tableFooterView());
}

struct PickerOpenerCase {
  const char* name;
  bool receiveAddress;
  const char* notification;
};

// gtest prints the case by its name instead of dumping the struct's bytes.
void PrintTo(const PickerOpenerCase& c, std::ostream* os) { *os << c.name; }

class PickerNotificationTest : public RegionPickerTest, public ::testing::WithParamInterface<PickerOpenerCase> {};

TEST_P(PickerNotificationTest, TheFlagReachesTheLastStepWhichPostsItsNameWithTheTextUnderTheSameKey) {
  const PickerOpenerCase& c = GetParam();
  auto opener = openPicker(c.receiveAddress);
  // The getter names differ between the step classes and are used as they stand. Each assertion
  // checks that the flag was handed on to that step.
  EXPECT_EQ(app.screenAs<regionpicker::ChooseCityVC>()->isReceiveAddressClick(), c.receiveAddress);
  pickRows({0});
  EXPECT_EQ(app.screenAs<regionpicker::ProvincialCityVC>()->receiveAddressClick(), c.receiveAddress);
  pickRows({0});
  EXPECT_EQ(app.screenAs<regionpicker::CountyVC>()->isReceiveAddressClick(), c.receiveAddress);
  pickRows({0});
  EXPECT_EQ(app.screenAs<regionpicker::ChooseTownVC>()->receiveAddressClick(), c.receiveAddress);
  pickRows({0});
  auto village = app.screenAs<regionpicker::ChooseVillageVC>();
  ASSERT_TRUE(village);
  EXPECT_EQ(village->receiveAddressClick(), c.receiveAddress);
  // The last step holds the four names picked above it, and the village name is appended to this
  // text when it is picked.
  EXPECT_EQ(village->villageStr(), "河南省郑州市中牟县官渡镇");
  pickRows({0});

  auto all = sys::NotificationCenter::defaultCenter().posted();
  // A single post across all five steps, because openPicker cleared the list just before the first
  // step.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].name, c.notification);
  EXPECT_EQ(all[0].userInfo, (Value{{c.notification, "河南省郑州市中牟县官渡镇大孟村"}}));
  // The village step is cast to ui::ViewController before comparing addresses, so the pointer
  // matches the one the step posted as its object.
  EXPECT_EQ(all[0].object, static_cast<const void*>(static_cast<ui::ViewController*>(village.get())));
  EXPECT_EQ(opener->received, (std::vector<std::string>{"河南省郑州市中牟县官渡镇大孟村"}));
}

INSTANTIATE_TEST_SUITE_P(Openers, PickerNotificationTest,
                         ::testing::Values(PickerOpenerCase{"registration", false, "cityName"},
                                           PickerOpenerCase{"address editor", true, "receiveAddressCityName"}));

struct PickerReturnCase {
  const char* name;
  // The case names count the opener's index as this number plus one, since the stack's root is at
  // index 0.
  int fillers;             // screens between the stack's root and the opener
  const char* isNewPhone;  // null: never stored
};

void PrintTo(const PickerReturnCase& c, std::ostream* os) { *os << c.name; }

class PickerReturnTest : public RegionPickerTest, public ::testing::WithParamInterface<PickerReturnCase> {};

TEST_P(PickerReturnTest, TheLastStepReturnsToTheOpenerWhereverItStands) {
  const PickerReturnCase& c = GetParam();
  // A null case leaves isNewPhone unset instead of storing an empty value.
  if (c.isNewPhone) sys::UserDefaults::standard().setObject("isNewPhone", c.isNewPhone);
  auto opener = openPicker(false, c.fillers);
  auto nav = opener->navigationController();
  auto below = nav->viewControllers();
  // Only a weak pointer is kept, so the check that the first step expires is not kept false by the
  // test itself.
  const std::weak_ptr<ui::ViewController> firstStep = below.back();
  below.pop_back();  // the picker's first step
  // Guards the premise that the picker's first step was pushed directly on top of the opener.
  ASSERT_EQ(below.back(), opener);
  pickRows({0, 0, 0, 0, 0});
  EXPECT_EQ(app.screen(), opener);
  // The stack must equal exactly what lay under the picker, so every step is popped and nothing at
  // or below the opener is touched.
  EXPECT_TRUE(nav->viewControllers() == below) << app.outline();
  EXPECT_TRUE(firstStep.expired());  // the pop releases the picker
  EXPECT_EQ(opener->received.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stacks, PickerReturnTest,
                         ::testing::Values(PickerReturnCase{"opener at index 1, no isNewPhone", 0, nullptr},
                                           PickerReturnCase{"opener at index 2 with isNewPhone 1", 1, "1"},
                                           PickerReturnCase{"opener at index 2 with isNewPhone 0", 1, "0"},
                                           PickerReturnCase{"opener at index 1 with isNewPhone 1", 0, "1"},
                                           PickerReturnCase{"opener at index 4", 3, nullptr}));

TEST_F(RegionPickerTest, OpeningBlanksTheKeysAndLeavingMidwayKeepsThePickedLevelsAndPostsNothing) {
  // Every key is seeded with a non-empty old value, so the blanking on open can be seen.
  for (const char* key : kRegionKeys) sys::UserDefaults::standard().setObject(key, std::string("旧") + key);
  auto opener = openPicker(false);
  EXPECT_EQ(storedKeys(), std::vector<std::string>(10, ""));
  // Picks 河北省 (id 2) and then 开封市 (id 22), which leaves the county step on top.
  pickRows({1, 1});
  app.tap("leftNavBtn");  // back to the cities
  auto cities = app.screenAs<regionpicker::ProvincialCityVC>();
  ASSERT_TRUE(cities) << app.outline();
  EXPECT_FALSE(cities->provinceTableView()->indexPathForSelectedRow().has_value());  // deselected on the tap
  // Picking 郑州市 here overwrites the city keys with 21. The three back taps then go from the county
  // step to the cities, to the first step, and to the opener.
  pickRows({0});                                                                     // another city
  app.tap("leftNavBtn");
  app.tap("leftNavBtn");
  app.tap("leftNavBtn");
  EXPECT_EQ(app.screen(), opener);
  // Only the levels picked before leaving keep values. The last city pick replaced 开封市, and the
  // county, town and village keys stay as the opening blanked them.
  EXPECT_EQ(storedKeys(), (std::vector<std::string>{"河北省", "2", "郑州市", "21", "", "", "", "", "", ""}));
  EXPECT_TRUE(sys::NotificationCenter::defaultCenter().posted().empty());
  EXPECT_TRUE(opener->received.empty());
}

struct PickerHackerCase {
  const char* region;
  const char* title;
  // The number of picks made before the request that gets the refusal, so step 0 refuses the very
  // first request.
  int step;  // 0 to 4
};

void PrintTo(const PickerHackerCase& c, std::ostream* os) { *os << c.region; }

class PickerHackerTest : public RegionPickerTest, public ::testing::WithParamInterface<PickerHackerCase> {};

TEST_P(PickerHackerTest, AHackerAnswerClearsTheSignInAndPresentsTheLoginOverThatStep) {
  const PickerHackerCase& c = GetParam();
  const std::string hacked = c.region;
  // Only the chosen level is refused with code 0 and msg Hacker!. Every other level gets the
  // normal two entries.
  app.backend().on(core::region::kRegionPath, [hacked](const Request& r) -> Response {
    if (r.fields.at("region") == hacked) return Value{{"code", 0}, {"msg", "Hacker!"}};
    return pickerRegionAnswer(r);
  });
  auto opener = openPicker(true);
  pickRows(std::vector<int>(static_cast<size_t>(c.step), 0));
  ASSERT_TRUE(app.screenAs<shell::LoginVC>()) << app.outline();
  // The top of the opener's stack is still the step whose request was refused, so the login is
  // presented over it and not pushed onto the stack.
  EXPECT_EQ(opener->navigationController()->viewControllers().back()->title(), c.title);
  // One request per step reached, and nothing is asked after the refusal.
  EXPECT_EQ(app.requestsTo(core::region::kRegionPath).size(), static_cast<size_t>(c.step + 1));
  EXPECT_TRUE(core::SaveInfo::shareSaveInfo().user_id().is_null());
  EXPECT_TRUE(sys::NotificationCenter::defaultCenter().posted().empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, PickerHackerTest,
                         ::testing::Values(PickerHackerCase{"province", "选择城市", 0},
                                           PickerHackerCase{"city", "市", 1}, PickerHackerCase{"county", "县/区", 2},
                                           PickerHackerCase{"town", "乡/镇", 3}, PickerHackerCase{"village", "村", 4}));

TEST_F(RegionPickerTest, AnswersThatFillNothingLeaveAnEmptyQuietStep) {
  struct Case {
    const char* name;
    Value answer;
    std::vector<std::string> rows;
    // The province id stored after the first row is picked. It stays empty when no row is shown or
    // the entry has no usable id.
    const char* storedId;  // after picking the first row
  };
  // Covers a refusal with a message, data null, data missing, an entry with null name and id (one
  // row with an empty name), and a numeric id, which is stored as the text 41.
  const Case cases[] = {
      {"refused", Value{{"code", 0}, {"msg", "地区不存在"}}, {}, ""},
      {"data not a list", Value{{"code", 1}, {"msg", ""}, {"data", nullptr}}, {}, ""},
      {"no data", Value{{"code", 1}, {"msg", ""}}, {}, ""},
      {"null name and id",
       Value{{"code", 1}, {"data", Value::array({Value{{"province_name", nullptr}, {"province_id", nullptr}}})}},
       {""},
       ""},
      {"number id",
       Value{{"code", 1}, {"data", Value::array({Value{{"province_name", "河南省"}, {"province_id", 41}}})}},
       {"河南省"},
       "41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app.backend().answer(core::region::kRegionPath, c.answer);
    auto opener = openPicker(false, 0);
    EXPECT_EQ(rowNames(), c.rows);
    // None of these answers shows a toast, not even the refusal that carries a message.
    EXPECT_TRUE(app.toastTexts().empty());
    if (!c.rows.empty()) pickRows({0});
    EXPECT_EQ(sys::UserDefaults::standard().stringForKey("province_id"), c.storedId);
    // Pops back to the root, so the next case's opener, pushed with no fillers, starts from the
    // same stack. answer() then replaces the backend reply for that case.
    opener->navigationController()->popToRootViewControllerAnimated(false);
  }
}

TEST_F(RegionPickerTest, WithoutANetworkAStepSendsNothingAndSaysSo) {
  app.setReachable(false);
  openPicker(false);
  // With the network unreachable, the step sends no request and shows one toast, and its table
  // stays empty.
  EXPECT_TRUE(app.requestsTo(core::region::kRegionPath).empty());
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{"服务器无响应，请稍后重试"}));
  EXPECT_EQ(rowNames(), std::vector<std::string>{});
}

TEST_F(RegionPickerTest, TheFixedDistrictListAsksNothingAndOpensAnotherOnATap) {
  auto nav = app.screen()->navigationController();
  nav->pushViewController(std::make_shared<regionpicker::DistrictVC>(), false);
  EXPECT_EQ(app.screen()->title(), "县");
  auto table = app.findAs<ui::TableView>("tableView");
  ASSERT_EQ(table->numberOfRowsInSection(0), 12);
  // Unlike the third step's table, this one starts at the top of the screen with no 64-point
  // offset.
  EXPECT_EQ(table->frame(), ui::Rect(0, 0, ui::Screen::mainBounds().width(), ui::Screen::mainBounds().height()));
  const std::vector<std::string> names = {"北京",   "海南市", "乌鲁木齐市", "沈阳市", "大连市", "太原市",
                                          "西安市", "洛阳市", "郑州市",     "深圳市", "广州市", "上海市"};
  for (int row = 0; row < 12; ++row) {
    SCOPED_TRACE(row);
    auto cell = std::dynamic_pointer_cast<regionpicker::ChooseCityTableViewCell>(
        table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "ChooseCityTableViewCell");
    EXPECT_EQ(cell->cityName()->text(), names[static_cast<size_t>(row)]);
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).height(), 50);
  }
  EXPECT_FALSE(table->tableFooterView());
  const size_t depth = nav->viewControllers().size();
  // Any row pushes another DistrictVC, so the stack grows by exactly one.
  app.selectRow(0, 0);
  EXPECT_TRUE(app.screenAs<regionpicker::DistrictVC>());
  EXPECT_EQ(nav->viewControllers().size(), depth + 1);
  // Runs pending work before checking, so a deferred request would also have been recorded.
  app.runUntilIdle();
  EXPECT_TRUE(app.requestsTo(core::region::kRegionPath).empty());
}

// Names with control characters stay pickable: they are shown, stored and announced with the
// characters escaped, so no raw control character is kept or sent.
TEST_F(RegionPickerTest, NamesWithControlCharactersArePickedEscaped) {
  // Wraps the normal answer: control characters are appended to the first entry's name, and the
  // second entry's name is replaced by an object.
  app.backend().on("app/Address/get_region", [](const Request& r) {
    Response answer = pickerRegionAnswer(r);
    Value data = Value::parse(answer.body).at("data");
    const std::string region = r.fields.at("region");
    data[0][region + "_name"] = data[0][region + "_name"].get<std::string>() + "\r\n\x1b[2J\u0085";
    data[1][region + "_name"] = Value{{"hostile", 1}};
    return Response(Value{{"code", 1}, {"msg", ""}, {"data", data}});
  });
  auto opener = openPicker(false);
  // Row 0 shows the control characters as backslash escapes, and row 1 shows an empty name because
  // an object is not kept as a name.
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"河南省\\r\\n\\e[2J\\u0085", ""}));
  pickRows({0, 0, 0, 0, 0});
  const std::vector<std::string> stored = storedKeys();
  EXPECT_EQ(stored[0], "河南省\\r\\n\\e[2J\\u0085");
  EXPECT_EQ(stored[8], "大孟村\\r\\n\\e[2J\\u0085");
  // Covers all ten stored values, ids included.
  for (const auto& text : stored) EXPECT_FALSE(sys::hasControlCharacter(text)) << text;
  ASSERT_EQ(opener->received.size(), 1u);
  EXPECT_FALSE(sys::hasControlCharacter(opener->received[0]));
  // rfind with position 0 checks that the announced text starts with the escaped province name.
  EXPECT_EQ(opener->received[0].rfind("河南省\\r\\n", 0), 0u);
  EXPECT_EQ(app.screen(), opener);
}

// An entry whose id is not plain is still pickable by its name, but its id is neither stored nor
// sent as the next step's parent.
TEST_F(RegionPickerTest, IdsWithControlCharactersAreNeitherStoredNorSent) {
  app.backend().on("app/Address/get_region", [](const Request& r) {
    Response answer = pickerRegionAnswer(r);
    Value data = Value::parse(answer.body).at("data");
    const std::string region = r.fields.at("region");
    // The length 3 keeps the NUL byte, which a plain C string literal would cut off.
    data[0][region + "_id"] = data[0][region + "_id"].get<std::string>() + std::string("\0\r\n", 3);
    return Response(Value{{"code", 1}, {"msg", ""}, {"data", data}});
  });
  openPicker(false);
  pickRows({0, 0, 0, 0, 0});
  const std::vector<std::string> stored = storedKeys();
  // Odd indexes hold the ids, and each level's first entry carried the appended bytes, so no id is
  // stored.
  for (size_t id = 1; id < stored.size(); id += 2) EXPECT_EQ(stored[id], "") << id;
  EXPECT_EQ(stored[0], "河南省");
  const auto asked = app.requestsTo(core::region::kRegionPath);
  ASSERT_EQ(asked.size(), 5u);
  // From the second request on, parent_id goes out empty, because the rejected id is never used as
  // the next parent.
  for (size_t step = 1; step < asked.size(); ++step) EXPECT_EQ(asked[step].fields.at("parent_id"), "") << step;
}

TEST(CityNameModelTest, NamesAreTextsWithoutControlCharacters) {
  struct Case {
    const char* name;
    Value given;
    std::string kept;
  };
  const Case cases[] = {
      {"plain", "官渡镇", "官渡镇"},
      {"line break", "官渡\n镇", "官渡\\n镇"},
      {"escape sequence and bell", "\x1b]0;x\x07镇", "\\e]0;x\\u0007镇"},
      {"C1 control and DEL", "镇\u009b\x7f", "镇\\u009b\\u007f"},
      {"line separator", "镇\u2028", "镇\\u2028"},
      {"number", 410122, "410122"},
      {"object", Value{{"hostile", 1}}, ""},
      {"list", Value{1, 2}, ""},
      {"true", true, ""},
      {"null", nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The id field is read beside each name to show that the name's handling leaves it unchanged.
    auto m = core::CityNameModel::modelWithDic(Value{{"town_name", c.given}, {"town_id", "4101"}});
    EXPECT_EQ(m->town_name(), c.kept);
    EXPECT_EQ(m->town_id(), "4101");
  }
}

// Ids are stored and sent back as given, so one that is not plain is not kept at all.
TEST(CityNameModelTest, KeepsOnlyPlainIds) {
  struct Case {
    const char* name;
    Value given;
    std::string kept;
  };
  const Case cases[] = {
      {"digits", "410122104", "410122104"},
      {"number", 410122104, "410122104"},
      {"letters, dash and underscore", "HN-41_a", "HN-41_a"},
      {"32 characters", std::string(32, '7'), std::string(32, '7')},
      {"33 characters", std::string(33, '7'), ""},
      {"line break", "4101\n", ""},
      {"NUL inside",
       std::string("41\0"
                   "01",
                   5),
       ""},
      {"escape sequence", "\x1b[2J4101", ""},
      {"blank", "41 01", ""},
      {"form separators", "41&parent_id=0", ""},
      {"Chinese", "四一", ""},
      {"fraction", 41.5, ""},
      {"empty", "", ""},
      {"object", Value{{"id", 1}}, ""},
      {"true", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(core::CityNameModel::modelWithDic(Value{{"village_id", c.given}})->village_id(), c.kept);
  }
}

TEST(CityNameModelTest, FillsItsTenFieldsAsTextsAndIgnoresOtherKeys) {
  auto m = core::CityNameModel::modelWithDic(
      Value{{"town_id", 410122104}, {"town_name", "官渡镇"}, {"village_name", nullptr}, {"area", "x"}});
  EXPECT_EQ(m->town_id(), "410122104");
  EXPECT_EQ(m->town_name(), "官渡镇");
  EXPECT_EQ(m->village_name(), "");
  // Keys outside the ten fields are not kept, so valueForKey returns null for them.
  EXPECT_EQ(m->valueForKey("area"), nullptr);
  ASSERT_NE(m->valueForKey("town_name"), nullptr);
  EXPECT_EQ(*m->valueForKey("town_name"), "官渡镇");
  // A list instead of an object fills nothing and leaves every field empty.
  EXPECT_TRUE(core::CityNameModel::modelWithDic(Value::array())->province_id().empty());
}

}  // namespace
