/*
 * Tests core::Call against the fake backend from RequestTest. Each test builds a call whose
 * callbacks record in the fixture which branch the answer reached: success, refused, failure, or
 * the sign-in presenter installed in SetUp. It then runs the loop until idle and checks that
 * record. One parameterized table checks how each SuccessTest mode and the hacker rule sort an
 * answer by its code and message. Another checks the no-network pre-check and its toast. Further
 * tests cover transport failures, member-function handlers, and how long the asking screen and the
 * receiver stay alive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "logic/core/net/Call.h"
#include "logic/core/net/NetworkPresence.h"
#include "logic/core/signin/SaveInfo.h"
#include "tests/logic/RequestTest.h"

namespace {

using core::Call;
using core::SaveInfo;
using core::SuccessTest;
using shoptest::FakeBackend;

// Where the last answer went; Nowhere means no callback has run since call() reset it.
enum class Went { Nowhere, Success, Refused, SignIn, Failure };

// The request layer only holds the asking screen and hands it to the sign-in presenter, so a stand-in
// pointer kept alive by a plain object serves; it is never dereferenced.
std::shared_ptr<ui::ViewController> standInScreen() {
  // The aliasing constructor shares ownership with the char while pointing at its address, so a
  // weak pointer to the screen expires only when every shared copy, including any the request
  // keeps, is gone.
  auto owner = std::make_shared<char>(0);
  return std::shared_ptr<ui::ViewController>(owner, reinterpret_cast<ui::ViewController*>(owner.get()));
}

class CallTest : public RequestTest {
 protected:
  void SetUp() override {
    RequestTest::SetUp();
    // Replaces the sign-in screen: it records that the answer went to sign-in and which screen
    // asked, so tests can compare that screen with asker_.
    core::setSignInPresenter([this](std::shared_ptr<ui::ViewController> asker) {
      went_ = Went::SignIn;
      signInFrom_ = asker;
    });
    asker_ = standInScreen();
  }
  void TearDown() override {
    // Cleared so the global presenter keeps no lambda that captures this fixture after the fixture
    // is destroyed.
    core::setSignInPresenter(nullptr);
    RequestTest::TearDown();
  }

  // A call with every callback recording where the answer went.
  Call call(const std::string& path, const Value& params = Value::object()) {
    // Reset here so that, after runUntilIdle, went_ reflects only this call's outcome.
    went_ = Went::Nowhere;
    return Call(asker_, path, params)
        .onSuccess([this](const Value&) { went_ = Went::Success; })
        .onRefused([this](const Value& a) {
          went_ = Went::Refused;
          refused_ = a;
        })
        .onFailure([this](const core::CallFailure& e) {
          went_ = Went::Failure;
          failure_ = e;
        });
  }

  // Storing both a token and a user id is what the table test reads as signed in; the rows that
  // expect sign-in expect both values to be cleared.
  void signIn(const std::string& token) {
    SaveInfo::shareSaveInfo().setToken(token);
    SaveInfo::shareSaveInfo().setUser_id("7");
  }

  Went went_ = Went::Nowhere;
  Value refused_;
  core::CallFailure failure_;
  std::shared_ptr<ui::ViewController> asker_;
  std::shared_ptr<ui::ViewController> signInFrom_;
};

// One row of the answer-sorting table: the backend's canned answer, the SuccessTest mode, whether
// the hacker rule is on, and the branch the answer should reach.
struct TestCase {
  const char* name;
  Value answer;
  SuccessTest test;
  bool hackerRule;
  Went expected;
};

// gtest prints parameters through PrintTo; printing only the name keeps failure messages and test
// names short instead of dumping the Value.
void PrintTo(const TestCase& c, std::ostream* os) { *os << c.name; }

class SuccessTestTable : public CallTest, public ::testing::WithParamInterface<TestCase> {};

TEST_P(SuccessTestTable, AnswerGoesWhereItsTestSays) {
  const auto& c = GetParam();
  signIn("tk");
  // Signature checking is off, so the canned answer alone decides the branch.
  backend().setCheckSignature(false);
  backend().answer("app/x", c.answer);
  call("app/x").test(c.test).hackerRule(c.hackerRule).send();
  runUntilIdle();
  EXPECT_EQ(went_, c.expected);
  if (c.expected == Went::Refused) {
    EXPECT_EQ(refused_, c.answer);
  }
  // Signed in means both the token and the user id are still stored; only the SignIn rows expect
  // them cleared.
  bool signedIn = !SaveInfo::shareSaveInfo().token().is_null() && !SaveInfo::shareSaveInfo().user_id().is_null();
  EXPECT_EQ(signedIn, c.expected != Went::SignIn);
  if (c.expected == Went::SignIn) {
    EXPECT_EQ(signInFrom_, asker_);
  }
}

using T = SuccessTest;
// Standard accepts code 1 as a number or as text and refuses anything else, including a missing
// code. NonZero accepts any code but 0. Text accepts the number 1 but refuses the text "1". None
// accepts everything. Code 0 with "Hacker!" goes to sign-in only when the mode fails the answer
// and the rule is on. Without the rule, or without the exclamation mark, it is an ordinary
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuccessTestTable,
    ::testing::Values(TestCase{"StandardOne", {{"code", 1}}, T::Standard, true, Went::Success},
                      TestCase{"StandardTextOne", {{"code", "1"}}, T::Standard, true, Went::Success},
                      TestCase{"StandardTwo", {{"code", 2}, {"msg", "m"}}, T::Standard, true, Went::Refused},
                      TestCase{"StandardAbsentCode", {{"msg", "m"}}, T::Standard, true, Went::Refused},
                      TestCase{"NonZeroTwo", {{"code", 2}}, T::NonZero, true, Went::Success},
                      TestCase{"NonZeroZero", {{"code", 0}, {"msg", "m"}}, T::NonZero, true, Went::Refused},
                      TestCase{"TextNumberOne", {{"code", 1}}, T::Text, true, Went::Success},
                      TestCase{"TextNeedsANumber", {{"code", "1"}}, T::Text, true, Went::Refused},
                      TestCase{"NoTestTakesAnything", {{"code", 0}, {"msg", "Hacker!"}}, T::None, true, Went::Success},
                      TestCase{"Hacker", {{"code", 0}, {"msg", "Hacker!"}}, T::Standard, true, Went::SignIn},
                      TestCase{"HackerRuleOff", {{"code", 0}, {"msg", "Hacker!"}}, T::Standard, false, Went::Refused},
                      TestCase{"HackerWithoutMark", {{"code", 0}, {"msg", "Hacker"}}, T::Standard, true, Went::Refused},
                      TestCase{
                          "HackerOnNonZeroFailure", {{"code", 0}, {"msg", "Hacker!"}}, T::NonZero, true, Went::SignIn}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored token "stale" differs from the backend's "fresh" for user 7, so the signature is
// invalid. The expected result is the sign-in branch with both stored values cleared, even though
// the canned answer has code 1.
TEST_F(CallTest, StaleTokenMeetsTheHackerRuleEndToEnd) {
  signIn("stale");
  backend().setToken("7", "fresh");
  backend().answer("app/cart/index", Value{{"code", 1}});
  call("app/cart/index").send();
  runUntilIdle();
  EXPECT_EQ(went_, Went::SignIn);
  EXPECT_EQ(signInFrom_, asker_);
  EXPECT_TRUE(SaveInfo::shareSaveInfo().token().is_null());
  EXPECT_TRUE(SaveInfo::shareSaveInfo().user_id().is_null());
  EXPECT_FALSE(backend().lastRequest()->signatureValid);
}

struct PreCheckCase {
  const char* name;
  bool noNetwork;
  std::optional<std::string> text;
  bool skipCheck;
  bool sent;
  std::vector<std::string> toasts;
};

void PrintTo(const PreCheckCase& c, std::ostream* os) { *os << c.name; }

class PreCheckTable : public CallTest, public ::testing::WithParamInterface<PreCheckCase> {};

// send() returns whether the request left. With no network and no skip, it returns false, shows
// the toast and reports a NoNetwork failure whose text equals that toast.
TEST_P(PreCheckTable, NoNetworkShowsItsToastAndSendsNothing) {
  const auto& c = GetParam();
  core::NetworkPresence::setNoNetwork(c.noNetwork);
  backend().answer("app/goods/detail_url", Value{{"code", 1}});
  Call x = call("app/goods/detail_url");
  if (c.text) x.noNetworkText(*c.text);
  if (c.skipCheck) x.skipNetworkCheck();
  EXPECT_EQ(x.send(), c.sent);
  runUntilIdle();
  EXPECT_EQ(backend().requests().size(), c.sent ? 1u : 0u);
  EXPECT_EQ(toastTexts(), c.toasts);
  if (c.sent) {
    EXPECT_EQ(went_, Went::Success);
  } else {
    // The stop reaches the failure callback as a value.
    EXPECT_EQ(went_, Went::Failure);
    EXPECT_EQ(failure_.kind, core::CallFailure::Kind::NoNetwork);
    EXPECT_EQ(failure_.text, c.toasts.at(0));
  }
}

// The default text is used unless noNetworkText sets another; skipNetworkCheck sends despite no
// network and shows no toast.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreCheckTable,
    ::testing::Values(
        PreCheckCase{"Network", false, std::nullopt, false, true, {}},
        PreCheckCase{"NoNetwork", true, std::nullopt, false, false, {"服务器无响应，请稍后重试"}},
        PreCheckCase{"NoNetworkOwnText", true, "服务器无响应，请稍后再试", false, false, {"服务器无响应，请稍后再试"}},
        PreCheckCase{"NoNetworkSentAtOnce", true, std::nullopt, true, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty body yields an EmptyAnswer failure whose text matches the single toast shown.
TEST_F(CallTest, TransportFailureReachesTheScreenAfterTheToast) {
  backend().setFault("app/x", FakeBackend::Fault::EmptyBody);
  call("app/x").send();
  runUntilIdle();
  EXPECT_EQ(went_, Went::Failure);
  EXPECT_EQ(failure_.kind, core::CallFailure::Kind::EmptyAnswer);
  EXPECT_EQ(failure_.text, "服务器异常");
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"服务器异常"});
}

// The held answer keeps the request pending. The weak pointer shows that the call keeps its own
// reference to the asking screen and drops it only after the answer is delivered.
TEST_F(CallTest, AskingScreenIsHeldUntilTheAnswer) {
  backend().answer("app/x", Value{{"code", 1}});
  backend().hold("app/x");
  std::weak_ptr<ui::ViewController> weak = asker_;
  call("app/x").send();
  asker_.reset();  // the screen is closed meanwhile
  runUntilIdle();
  EXPECT_FALSE(weak.expired());
  EXPECT_EQ(went_, Went::Nowhere);
  backend().release("app/x");
  runUntilIdle();
  EXPECT_EQ(went_, Went::Success);
  EXPECT_TRUE(weak.expired());
}

// A screen stand-in whose members take the answers.
struct Receiver {
  void shown(const Value& answer) { log->push_back("shown " + answer.dump()); }
  void refusedPlain() { log->push_back("refused"); }
  void failed(const core::CallFailure& failure) { log->push_back("failed " + failure.text); }
  // Shared so that a test can keep reading the log after the receiver itself is released.
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

class MemberHandlerTest : public CallTest {
 protected:
  // Member handlers take the receiver's shared_ptr plus a member pointer; refusedPlain takes no
  // argument, so onRefused also accepts a member that ignores the answer.
  Call memberCall(const std::string& path) {
    return Call(asker_, path)
        .onSuccess(receiver_, &Receiver::shown)
        .onRefused(receiver_, &Receiver::refusedPlain)
        .onFailure(receiver_, &Receiver::failed);
  }
  std::shared_ptr<Receiver> receiver_ = std::make_shared<Receiver>();
};

TEST_F(MemberHandlerTest, EachBranchReachesItsMember) {
  signIn("tk");
  backend().setCheckSignature(false);
  backend().answer("app/ok", Value{{"code", 1}});
  backend().answer("app/no", Value{{"code", 2}, {"msg", "m"}});
  backend().answer("app/hacker", Value{{"code", 0}, {"msg", "Hacker!"}});
  backend().setFault("app/empty", FakeBackend::Fault::EmptyBody);
  // All four calls are sent before a single runUntilIdle, so their order of arrival is not fixed,
  // hence UnorderedElementsAre below.
  for (const char* path : {"app/ok", "app/no", "app/hacker", "app/empty"}) memberCall(path).send();
  runUntilIdle();
  // The "Hacker!" answer goes to the sign-in presenter, not to a member.
  EXPECT_THAT(*receiver_->log, ::testing::UnorderedElementsAre(R"(shown {"code":1})", "refused", "failed 服务器异常"));
  // went_ is set only by the sign-in presenter here, because these calls bypass call() and its
  // recording callbacks.
  EXPECT_EQ(went_, Went::SignIn);
}

TEST_F(MemberHandlerTest, NoNetworkStopReachesTheFailureMember) {
  core::NetworkPresence::setNoNetwork(true);
  // No loop runs before the log is read: the no-network stop reaches the failure member from
  // within send itself.
  EXPECT_FALSE(memberCall("app/ok").send());
  EXPECT_EQ(*receiver_->log, std::vector<std::string>{"failed 服务器无响应，请稍后重试"});
}

TEST_F(MemberHandlerTest, ScreenIsHeldUntilTheAnswer) {
  backend().answer("app/x", Value{{"code", 1}});
  backend().hold("app/x");
  std::weak_ptr<Receiver> weak = receiver_;
  auto log = receiver_->log;
  Call(asker_, "app/x").onSuccess(receiver_, &Receiver::shown).send();
  // Releasing the test's reference leaves the pending call as the only owner of the receiver until
  // the answer arrives.
  receiver_.reset();  // the screen is closed meanwhile
  runUntilIdle();
  EXPECT_FALSE(weak.expired());
  EXPECT_TRUE(log->empty());
  backend().release("app/x");
  runUntilIdle();
  EXPECT_EQ(*log, std::vector<std::string>{R"(shown {"code":1})"});
  EXPECT_TRUE(weak.expired());
}

}  // namespace
