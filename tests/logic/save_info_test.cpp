#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/logic/CoreTest.h"

namespace {

using core::SaveInfo;

class SaveInfoTest : public CoreTest {
 protected:
  SaveInfo& info = SaveInfo::shareSaveInfo();

  // A new launch: the store is reopened from disk.
  void relaunch() { sys::UserDefaults::resetStandard(); }

  std::vector<Value> all() const {
    return {info.loginName(), info.passWord(), info.token(),     info.user_id(),
            info.userInfo(),  info.shop_name(), info.userImageUrl(), info.pushFlag()};
  }

  void signIn() {
    info.setLoginName("13800000000");
    info.setPassWord("pw123456");
    info.setToken("tok");
    info.setUser_id(42);
    info.setUserInfo({{"member_id", 42}});
    info.setShop_name("农家小店");
    info.setUserImageUrl("http://img/a.png");
    info.setPushFlag("1");
  }
};

TEST_F(SaveInfoTest, ValuesSurviveARelaunchAsTheyWereGiven) {
  signIn();
  info.setPushFlag("0");
  relaunch();
  EXPECT_EQ(info.loginName(), "13800000000");
  EXPECT_EQ(info.token(), "tok");
  EXPECT_EQ(info.user_id(), 42);  // a number stays a number
  EXPECT_EQ(info.shop_name(), "农家小店");
  EXPECT_EQ(info.userImageUrl(), "http://img/a.png");
  EXPECT_EQ(info.pushFlag(), "0");  // a text stays a text
  EXPECT_EQ(info.userInfo(), (Value{{"member_id", 42}}));
  info.setUser_id("42");
  EXPECT_EQ(info.user_id(), "42");
}

TEST_F(SaveInfoTest, KeysAreThoseOfTheUserDefaults) {
  signIn();
  auto& defaults = sys::UserDefaults::standard();
  EXPECT_EQ(defaults.objectForKey("loginName"), "13800000000");
  EXPECT_EQ(defaults.objectForKey("token"), "tok");
  EXPECT_EQ(defaults.objectForKey("user_id"), 42);
  EXPECT_EQ(defaults.objectForKey("userInfo"), (Value{{"member_id", 42}}));
  EXPECT_EQ(defaults.objectForKey("shop_name"), "农家小店");
  EXPECT_EQ(defaults.objectForKey("userImage_url"), "http://img/a.png");
  EXPECT_EQ(defaults.objectForKey("push_flag"), "1");
}

TEST_F(SaveInfoTest, PasswordStaysInMemoryOnly) {
  info.setPassWord("pw-never-on-disk");
  EXPECT_EQ(info.passWord(), "pw-never-on-disk");
  EXPECT_TRUE(sys::UserDefaults::standard().objectForKey("password").is_null());
  std::string path = sys::UserDefaults::standard().path();
  relaunch();
  for (const std::string& file : {path, path + "-wal", path + "-journal"}) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("pw-never-on-disk"), std::string::npos) << file;
  }
}

TEST_F(SaveInfoTest, LogoutClearsAllEight) {
  signIn();
  info.logout();
  for (const auto& v : all()) EXPECT_TRUE(v.is_null()) << v;
  relaunch();
  for (const auto& v : all()) EXPECT_TRUE(v.is_null()) << v;
}

TEST_F(SaveInfoTest, NullsNeverFailTheStore) {
  signIn();
  info.setShop_name(nullptr);
  EXPECT_TRUE(info.shop_name().is_null());
  EXPECT_TRUE(sys::UserDefaults::standard().objectForKey("shop_name").is_null());
  info.setUserInfo({{"member_id", 42},
                    {"member_avatar", nullptr},
                    {"store", {{"id", nullptr}, {"name", "店"}}},
                    {"tags", {1, nullptr, "a"}}});
  relaunch();
  EXPECT_EQ(info.userInfo(), (Value{{"member_id", 42}, {"store", {{"name", "店"}}}, {"tags", {1, "a"}}}));
}

TEST_F(SaveInfoTest, IsFistStartAnswersWhetherThisVersionStartedBefore) {
  auto& bundle = sys::Bundle::main();
  bundle.setInfoValue("CFBundleVersion", "1.0.0");
  EXPECT_FALSE(info.isFistStart());  // fresh installation
  EXPECT_EQ(sys::UserDefaults::standard().objectForKey("CFBundleVersion"), "1.0.0");
  EXPECT_TRUE(info.isFistStart());
  relaunch();
  EXPECT_TRUE(info.isFistStart());
  bundle.setInfoValue("CFBundleVersion", "1.0.1");  // an update
  EXPECT_FALSE(info.isFistStart());
  EXPECT_TRUE(info.isFistStart());
  bundle.setInfoValue("CFBundleVersion", "1.0.0");  // a downgrade counts as another version
  EXPECT_FALSE(info.isFistStart());
}

// A setter's value is on disk when it returns: a process killed right afterwards keeps it.
TEST_F(SaveInfoTest, SetterIsDurableAcrossSigkill) {
  info.setToken("before");
  relaunch();  // the child opens its own connection
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveInfo::shareSaveInfo().setToken("durable-token");
    SaveInfo::shareSaveInfo().setUserInfo({{"k", "v"}});
    kill(getpid(), SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  relaunch();
  EXPECT_EQ(info.token(), "durable-token");
  EXPECT_EQ(info.userInfo(), (Value{{"k", "v"}}));
}

}  // namespace
