// The address page and the address editor against the demo back end: the page's fetch and its
// change button, the save's checks in order, the fourteen parameters of the save and the region
// they carry, and the answers of the save.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/DemoBackend.h"
#include "logic/core/region/RegionChain.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "regionpicker/ChooseCityVC.h"
#include "shell/LoginVC.h"
#include "shopping/AddressForm.h"
#include "shopping/DeatilAddressView.h"
#include "shopping/DetailAddressVC.h"
#include "shopping/ReceiveAddressVC.h"
#include "testing/AppHarness.h"
#include "testing/ScreenSteps.h"

namespace {

using Fields = std::map<std::string, std::string>;
using shopping::DetailAddressVC;
using shopping::ReceiveAddressVC;

// The demo account's address as the demo back end starts with it.
const Fields kDemoRegionFields = {{"province_id", "41"},    {"province", "河南省"}, {"city_id", "4101"},
                                  {"city", "郑州市"},       {"area_id", "410122"},  {"area", "中牟县"},
                                  {"town_id", "410122104"}, {"town", "官渡镇"},     {"village_id", "410122104201"},
                                  {"village", "大孟村"}};

// Each test starts from the same state: the demo back end is installed before the signed-in
// launch, and the launch's own requests and toasts are then forgotten, so counts and toast lists
// in a test hold only what that test caused.
class AddressScreenTest : public ::testing::Test {
 protected:
  shoptest::AppHarness app;

  void SetUp() override {
    demo::installDemo(app.backend());
    shoptest::launchSignedIn(app);
    shoptest::forgetRequestsAndToasts(app);
  }

  // The address page pushed as the user centre pushes it.
  std::shared_ptr<DetailAddressVC> openPage() { return shoptest::openScreen(app, std::make_shared<DetailAddressVC>()); }
  // The editor over the page, as the page's change callback pushes it.
  std::shared_ptr<ReceiveAddressVC> openEditor() {
    // Opening the page already runs and answers its own fetch; only the change callback's push is
    // waited for here.
    auto page = openPage();
    page->changeAddressBtnClick();
    // Lets the editor's load of the current address answer, so the name, phone and region fields
    // are filled before the test types.
    app.runUntilIdle();
    auto editor = app.screenAs<ReceiveAddressVC>();
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions that return
    // void; a missing editor comes back as null and the caller fails on it.
    EXPECT_TRUE(editor) << app.outline();
    // Dropping the log here means request lists later in a test hold the save and anything after
    // it, not the page fetch or the editor's load.
    app.backend().clearRequests();
    return editor;
  }

  // The editor arrives with the loaded receiver and phone, so a field is emptied before typing;
  // for empty text nothing is typed and the field stays blank, which is how the check cases leave
  // a field empty.
  void fill(const std::string& field, const std::string& text) {
    app.findAs<ui::TextField>(field)->setText("");
    if (!text.empty()) app.type(field, text);
  }
  // A press of the debounced save button; its callback runs 0.1 s later.
  void save() {
    // The clock first moves 0.6 s, then the tap, then the 0.1 s the debounced callback waits;
    // runUntilIdle lets the save request and its answer, plus any pop and refetch they trigger,
    // finish.
    app.advance(0.6);
    app.tap("submitAuditButton");
    app.advance(0.1);
    app.runUntilIdle();
  }

  // The save's fields without the token and signature the request layer adds.
  std::vector<Fields> saves() const {
    std::vector<Fields> out;
    // One map per save request in the order sent; an empty result means the save never reached the
    // back end.
    for (const auto& r : app.requestsTo(shopping::kEditAddressPath)) {
      Fields f(r.fields.begin(), r.fields.end());
      // mk and token are removed so a sent map can be compared whole against expectedSave, which
      // carries neither.
      f.erase("mk");
      f.erase("token");
      out.push_back(f);
    }
    return out;
  }
  // The fourteen texts of a save of the demo account.
  static Fields expectedSave(const std::string& receiver, const std::string& phone, const std::string& address,
                             const Fields& region) {
    // Four fields of the person plus the ten region fields make the fourteen of a save; with
    // kDemoRegionFields or the emptied copy of it, no region key clashes with these four.
    Fields fields{{"user_id", demo::demoAccount().userId},
                  {"true_name", receiver},
                  {"mob_phone", phone},
                  {"areainfo", address}};
    fields.insert(region.begin(), region.end());
    return fields;
  }
  // The editor's three fields, emptied and typed into.
  void fillForm(const std::string& receiver, const std::string& phone, const std::string& address) {
    fill("getCargoNameTextField", receiver);
    fill("getCargoPhoneTextField", phone);
    fill("getCargoAddressTextField", address);
  }
};

TEST_F(AddressScreenTest, PageShowsTheReceiverPhoneAndWholeAddressAndItsChangeButtonIgnoresTouches) {
  auto page = openPage();
  // The page's title, background and header frame, then exactly one fetch of the address carrying
  // the demo user's id.
  EXPECT_EQ(page->title(), "收货地址");
  EXPECT_EQ(page->view()->backgroundColor(), ui::Color::fromRGB255(241, 245, 246));
  auto header = page->headTabView();
  EXPECT_EQ(header->frame(), ui::Rect(0, 72, ui::Screen::mainBounds().width(), 84));
  auto requests = app.requestsTo(shopping::kUserAddressPath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].fields.at("user_id"), demo::demoAccount().userId);
  EXPECT_EQ(header->nameLabel()->text(), "张晓明");
  EXPECT_EQ(header->phoneNum()->text(), "13800138000");
  // The whole address is the five region names and the detail text joined by single spaces.
  EXPECT_EQ(header->addressLabel()->text(), "河南省 郑州市 中牟县 官渡镇 大孟村 村委会东100米惠农示范小店");

  // A tap through the harness leaves the page on top and stores no isNewPhone string; only the
  // direct changeAddressBtnClick call, as in openEditor, pushes the editor.
  app.tap("changeAdressBtn");
  app.advance(1);
  EXPECT_EQ(app.screen(), page);
  EXPECT_FALSE(sys::UserDefaults::standard().objectForKey("isNewPhone").is_string());
}

TEST_F(AddressScreenTest, PageAnswers) {
  struct Case {
    const char* name;
    Value answer;
    std::vector<std::string> labels;  // name, phone, address
    std::vector<std::string> toasts;
    bool login;
  };
  // Each case replaces the page fetch's answer before the page opens, so its labels come from that
  // answer only.
  const Case cases[] = {
      {"address under ress",
       Value{{"code", 1},
             {"data", {{"true_name", "李四"}, {"mob_phone", "13900000000"}, {"address", "x"}, {"ress", "全址"}}}},
       {"李四", "13900000000", "全址"},
       {},
       false},
      {"no ress",
       Value{{"code", 1}, {"data", {{"true_name", "李四"}, {"address", "x路"}}}},
       {"李四", "", ""},
       {},
       false},
      {"refused", Value{{"code", 0}, {"msg", "无地址"}}, {"", "", ""}, {"请求失败"}, false},
      {"hacker", Value{{"code", 0}, {"msg", "Hacker!"}}, {"", "", ""}, {}, true},
  };
  // The hacker case is last: it leaves the login screen on top, and every earlier case pops its
  // page so the next opens on a clean stack.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With code 1 the address label shows the answer's ress and ignores address; without ress,
    // phone and address both stay blank even when address is given.
    app.backend().answer(shopping::kUserAddressPath, c.answer);
    app.clearToasts();
    auto page = openPage();
    auto header = page->headTabView();
    EXPECT_EQ((std::vector<std::string>{header->nameLabel()->text(), header->phoneNum()->text(),
                                        header->addressLabel()->text()}),
              c.labels);
    // A refusal shows one fixed toast rather than the answer's msg, and a Hacker! answer shows no
    // toast but brings up the login screen.
    EXPECT_EQ(app.toastTexts(), c.toasts);
    EXPECT_EQ(app.screenAs<shell::LoginVC>() != nullptr, c.login);
    if (!c.login) page->navigationController()->popViewControllerAnimated(false);
  }
}

// One row of the save's checks: the three typed texts, whether the network is reachable at the
// save, and the only toast expected.
struct AddressCheckCase {
  const char* name;
  const char* receiver;
  const char* phone;
  const char* address;
  bool online;
  const char* toast;
};

// Lets gtest print a case by its name in failure output and test names rather than as raw bytes.
void PrintTo(const AddressCheckCase& c, std::ostream* os) { *os << c.name; }

class AddressCheckTest : public AddressScreenTest, public ::testing::WithParamInterface<AddressCheckCase> {};

// The network is cut after typing, so only the save sees it as unreachable. Whatever check fails,
// exactly one toast shows, no save is sent, the editor stays on top and the typed address is kept.
TEST_P(AddressCheckTest, TheFirstFailingCheckSaysWhyAndNothingIsSent) {
  const AddressCheckCase& c = GetParam();
  auto editor = openEditor();
  fillForm(c.receiver, c.phone, c.address);
  if (!c.online) app.setReachable(false);
  app.clearToasts();
  save();
  EXPECT_EQ(app.toastTexts(), (std::vector<std::string>{c.toast}));
  EXPECT_TRUE(saves().empty());
  EXPECT_EQ(app.screen(), editor);
  EXPECT_EQ(editor->getCargoAddressTextField()->text(), c.address);
}

// The order of the checks follows from the cases: an empty name beats a bad phone, then empty
// phone, then empty address; the Latin letter case carries a ten-digit phone yet gets the name
// toast, so the name's form is checked before the phone's; 181 is refused though it has eleven
// digits; and the last case, offline with a bad phone, gets the phone toast, so input is checked
// before the network.
INSTANTIATE_TEST_SUITE_P(
    Checks, AddressCheckTest,
    ::testing::Values(
        AddressCheckCase{"all empty", "", "", "", true, "请输入收货人姓名"},
        AddressCheckCase{"empty name with a bad phone", "", "abc", "", true, "请输入收货人姓名"},
        AddressCheckCase{"empty phone", "王五", "", "", true, "请输入联系电话"},
        AddressCheckCase{"empty address", "王五", "13800138000", "", true, "请输入详细地址"},
        AddressCheckCase{"Latin letter in the name", "王五a", "1380013800", "东街1号", true, "请输入正确的姓名"},
        AddressCheckCase{"blank in the name", "王 五", "13800138000", "东街1号", true, "请输入正确的姓名"},
        AddressCheckCase{"ten-digit phone", "王五", "1340013800", "东街1号", true, "请输入正确的手机号"},
        AddressCheckCase{"prefix 181", "王五", "18100138000", "东街1号", true, "请输入正确的手机号"},
        AddressCheckCase{"no network", "王五", "13800138000", "东街1号", false, "服务器无响应，请稍后重试"},
        AddressCheckCase{"the input is checked before the network", "王五", "138", "东街1号", false,
                         "请输入正确的手机号"}));

// Keys left in the user defaults by another screen's pick must not reach the save: the sent region
// is the one the editor's load brought.
TEST_F(AddressScreenTest, SaveSendsFourteenTextsWithTheLoadedRegionThenAnnouncesClosesAndThePageFetchesAgain) {
  // Another screen's pick (the registration's) left region keys behind.
  sys::UserDefaults::standard().setObject("province_id", "13");
  sys::UserDefaults::standard().setObject("province_name", "河北省");
  auto editor = openEditor();
  // The page is the view controller just under the editor on the navigation stack.
  auto page = std::dynamic_pointer_cast<DetailAddressVC>(editor->navigationController()->viewControllers().end()[-2]);
  EXPECT_EQ(editor->getCargoNameTextField()->text(), "张晓明");
  EXPECT_EQ(editor->getCargoPhoneTextField()->text(), "13800138000");
  // The loaded region names each end with a space, and the detail field starts empty even though
  // the loaded address has detail text.
  EXPECT_EQ(editor->receiveAddressCityName()->text(), "河南省 郑州市 中牟县 官渡镇 大孟村 ");
  EXPECT_EQ(editor->getCargoAddressTextField()->text(), "");
  fillForm("王五", "13912345678", "东街1号");
  sys::NotificationCenter::defaultCenter().clearPosted();
  save();

  auto sent = saves();
  ASSERT_EQ(sent.size(), 1u);
  // All fourteen fields match: the typed receiver, phone and detail, with the region as the demo
  // back end started with it, not the leftover province 13.
  EXPECT_EQ(sent[0], expectedSave("王五", "13912345678", "东街1号", kDemoRegionFields));
  EXPECT_EQ(sent[0].size(), 14u);
  auto posted = sys::NotificationCenter::defaultCenter().posted();
  ASSERT_FALSE(posted.empty());
  // The first posted notification is the address change, sent with the editor as its object and no
  // user info.
  EXPECT_EQ(posted[0].name, shopping::kAddressChangedNotification);
  EXPECT_EQ(posted[0].object, static_cast<const void*>(editor.get()));
  EXPECT_TRUE(posted[0].userInfo.is_null());
  EXPECT_EQ(app.screen(), page);
  // openEditor emptied the log, so this single fetch is the page fetching again after the editor
  // closed, and its labels show the saved receiver and detail.
  EXPECT_EQ(app.requestsTo(shopping::kUserAddressPath).size(), 1u);
  EXPECT_EQ(page->headTabView()->nameLabel()->text(), "王五");
  EXPECT_EQ(page->headTabView()->addressLabel()->text(), "河南省 郑州市 中牟县 官渡镇 大孟村 东街1号");
  EXPECT_TRUE(app.toastTexts().empty());
}

TEST_F(AddressScreenTest, SaveSendsTheRegionPickedInTheEditorAndKeepsTheTypedAddress) {
  auto editor = openEditor();
  // The detail is typed before the pick, and a town name is stored so the test can see the picker
  // blank it.
  fill("getCargoAddressTextField", "战旗村3组");
  sys::UserDefaults::standard().setObject("town_name", "旧镇");
  app.tap("chooseCity:");
  app.runUntilIdle();
  auto picker = app.screenAs<regionpicker::ChooseCityVC>();
  ASSERT_TRUE(picker) << app.outline();
  // Opening the picker blanks all ten stored region keys, the stored town name among them, before
  // any row is chosen.
  EXPECT_EQ(core::region::storedRegion(), core::region::Region{});  // the ten keys are blanked first
  EXPECT_TRUE(picker->isReceiveAddressClick());
  EXPECT_TRUE(editor->isReceiveAddressClick());
  // One row per level, five levels; after the fifth pick the picker closes back to the editor.
  for (int row : {3, 0, 0, 0, 0}) {  // 四川省 成都市 郫都区 唐昌街道 战旗村
    app.selectRow(0, row);
    app.runUntilIdle();
  }
  ASSERT_EQ(app.screen(), editor) << app.outline();
  // A picked region is shown without spaces between its names, unlike the loaded one, and the
  // typed detail survives the round trip.
  EXPECT_EQ(editor->receiveAddressCityName()->text(), "四川省成都市郫都区唐昌街道战旗村");
  EXPECT_EQ(editor->getCargoAddressTextField()->text(), "战旗村3组");
  save();
  auto sent = saves();
  ASSERT_EQ(sent.size(), 1u);
  // The save sends the loaded receiver and phone with the ten picked ids and names.
  EXPECT_EQ(sent[0], expectedSave("张晓明", "13800138000", "战旗村3组",
                                  {{"province_id", "51"},
                                   {"province", "四川省"},
                                   {"city_id", "5101"},
                                   {"city", "成都市"},
                                   {"area_id", "510117"},
                                   {"area", "郫都区"},
                                   {"town_id", "510117102"},
                                   {"town", "唐昌街道"},
                                   {"village_id", "510117102201"},
                                   {"village", "战旗村"}}));
  // After the save, the page on top shows the picked region joined by spaces and then the typed
  // detail.
  EXPECT_EQ(app.screenAs<DetailAddressVC>()->headTabView()->addressLabel()->text(),
            "四川省 成都市 郫都区 唐昌街道 战旗村 战旗村3组");
}

TEST_F(AddressScreenTest, ARegionPickedBeforeTheLoadAnswersStaysShownAndIsSent) {
  auto page = openPage();
  // No runUntilIdle here, so the editor is on top while its load is still unanswered when the pick
  // arrives.
  page->changeAddressBtnClick();  // the editor's load is in flight
  auto editor = app.screenAs<ReceiveAddressVC>();
  ASSERT_TRUE(editor);
  // A pick is handed over as ten user-defaults keys ending in _name and _id, with county standing
  // for the area, followed by the notification carrying the joined text.
  const std::pair<const char*, const char*> picked[] = {{"province_name", "山东省"},  {"province_id", "37"},
                                                        {"city_name", "潍坊市"},      {"city_id", "3707"},
                                                        {"county_name", "寿光市"},    {"county_id", "370783"},
                                                        {"town_name", "孙家集街道"},  {"town_id", "370783004"},
                                                        {"village_name", "三元朱村"}, {"village_id", "370783004201"}};
  for (const auto& [key, value] : picked) sys::UserDefaults::standard().setObject(key, value);
  sys::NotificationCenter::defaultCenter().post(
      "receiveAddressCityName", nullptr, Value{{"receiveAddressCityName", "山东省潍坊市寿光市孙家集街道三元朱村"}});
  // The load answers only now: it fills the name, but the picked region text stays shown.
  app.runUntilIdle();
  EXPECT_EQ(editor->getCargoNameTextField()->text(), "张晓明");
  EXPECT_EQ(editor->receiveAddressCityName()->text(), "山东省潍坊市寿光市孙家集街道三元朱村");
  // The page fetch and the editor's load are still logged, since openEditor was not used, so the
  // log is emptied here.
  app.backend().clearRequests();
  fill("getCargoAddressTextField", "1号");
  save();
  auto sent = saves();
  ASSERT_EQ(sent.size(), 1u);
  // The save carries the picked ids and names rather than the loaded demo region.
  EXPECT_EQ(sent[0].at("province_id"), "37");
  EXPECT_EQ(sent[0].at("village"), "三元朱村");
}

TEST_F(AddressScreenTest, WithoutALoadedOrPickedRegionTheSaveSendsEmptyRegionTextsNotLeftoverKeys) {
  // Leftover keys in the user defaults and a load answer with no region fields at all.
  sys::UserDefaults::standard().setObject("province_id", "13");
  sys::UserDefaults::standard().setObject("village_name", "顺城关村");
  app.backend().answer(shopping::kUserAddressPath,
                       Value{{"code", 1}, {"data", {{"true_name", "王五"}, {"mob_phone", "13912345678"}}}});
  auto editor = openEditor();
  // The save's answer is a refusal so the editor stays open; the test checks only what was sent.
  app.backend().answer(shopping::kEditAddressPath, Value{{"code", 0}, {"msg", "请选择所在地区"}});
  fill("getCargoAddressTextField", "东街1号");
  save();
  Fields empty;
  // The expected region is the ten keys of kDemoRegionFields, each with an empty value.
  for (const auto& [key, value] : kDemoRegionFields) empty[key] = "";
  auto sent = saves();
  ASSERT_EQ(sent.size(), 1u);
  // All ten region keys are sent empty; the leftover province id and village name are not used.
  EXPECT_EQ(sent[0], expectedSave("王五", "13912345678", "东街1号", empty));
}

TEST_F(AddressScreenTest, EditorLoadAnswersThatFailShowNothing) {
  struct Case {
    const char* name;
    Value answer;
    bool login;
  };
  const Case cases[] = {
      {"refused", Value{{"code", 0}, {"msg", "无地址"}}, false},
      {"code 2", Value{{"code", 2}, {"msg", ""}, {"data", {{"true_name", "李四"}}}}, false},
      {"hacker", Value{{"code", 0}, {"msg", "Hacker!"}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The page opens first with the demo answer; the failing answer is set afterwards, so only the
    // editor's load receives it.
    auto page = openPage();
    app.backend().answer(shopping::kUserAddressPath, c.answer);
    app.clearToasts();
    page->changeAddressBtnClick();
    app.runUntilIdle();
    auto editor = std::dynamic_pointer_cast<ReceiveAddressVC>(page->navigationController()->viewControllers().back());
    ASSERT_TRUE(editor);
    // Code 2 shows nothing even with data present, and no failed load shows a toast.
    EXPECT_EQ(editor->getCargoNameTextField()->text(), "");
    EXPECT_EQ(editor->receiveAddressCityName()->text(), "");
    EXPECT_TRUE(app.toastTexts().empty());
    EXPECT_EQ(app.screenAs<shell::LoginVC>() != nullptr, c.login) << app.outline();
    // A Hacker! answer clears the signed-in token and brings up the login screen; it is the last
    // case because the login stays on top.
    if (c.login) {
      EXPECT_TRUE(core::SaveInfo::shareSaveInfo().token().is_null());
      break;  // the login screen is on top from here on
    }
    // Back to the root so the next case opens a fresh page and editor.
    page->navigationController()->popToRootViewControllerAnimated(false);
  }
}

TEST_F(AddressScreenTest, SaveAnswersThatFail) {
  struct Case {
    const char* name;
    Value answer;
    std::vector<std::string> toasts;
    bool login;
  };
  const Case cases[] = {
      {"refused", Value{{"code", 0}, {"msg", "地址无效"}}, {"修改失败，请稍后再试"}, false},
      {"code 2", Value{{"code", 2}, {"msg", ""}}, {"修改失败，请稍后再试"}, false},
      {"hacker", Value{{"code", 0}, {"msg", "Hacker!"}}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer is set before openEditor because the editor's load uses the address path, not the
    // save's path, so it does not consume it.
    app.backend().answer(shopping::kEditAddressPath, c.answer);
    auto editor = openEditor();
    fill("getCargoAddressTextField", "东街1号");
    sys::NotificationCenter::defaultCenter().clearPosted();
    app.clearToasts();
    save();
    // Exactly one save reaches the back end in each case; refused and code 2 share one fixed
    // toast, and Hacker! shows none.
    EXPECT_EQ(saves().size(), 1u);
    EXPECT_EQ(app.toastTexts(), c.toasts);
    // No address-changed notification is posted after a failed save.
    for (const auto& n : sys::NotificationCenter::defaultCenter().posted())
      EXPECT_NE(n.name, shopping::kAddressChangedNotification);
    EXPECT_EQ(app.screenAs<shell::LoginVC>() != nullptr, c.login);
    // The editor stays last on its navigation stack in every case; for Hacker! the login screen is
    // on top without being pushed onto that stack.
    EXPECT_EQ(editor->navigationController()->viewControllers().back(), editor);
    if (!c.login) editor->navigationController()->popToRootViewControllerAnimated(false);
  }
}

}  // namespace
