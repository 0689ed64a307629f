// The client's own work per back-end call, and a loopback POST through RequestCenter compared
// with the same POST sent with bare libcurl: against a server that closes every connection (an
// easy handle per call) and against one that keeps connections alive (one easy handle reused).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "logic/core/Config.h"
#include "logic/core/net/Encryption.h"
#include "logic/core/net/RequestCenter.h"
#include "logic/core/signin/SaveInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "screenparts/WindowFeedback.h"
#include "testing/FakeBackend.h"

namespace {

// The six fields of the goods query. The signing benchmark and the layer POST use them as they
// are, and the bare POST uses them after signedFields has added its fields.
const Value kParams = {{"gc_id", "12"}, {"goods_name", "化肥"}, {"order", "desc"},
                       {"page", "1"},   {"page_num", "20"},     {"sort", "price"}};
const char* kPath = "app/goods/more";

// Twenty goods under data.goods_list with code 1, which is the value both barePost and layerPost
// check for success. Both fake back ends answer kPath with it, and the decode benchmark parses its
// dumped text.
Value goodsAnswer() {
  Value list = Value::array();
  for (int i = 0; i < 20; ++i) {
    list.push_back({{"gc_id", "12"},
                    {"goods_id", std::to_string(1000 + i)},
                    {"goods_commonid", std::to_string(500 + i)},
                    {"goods_name", "复合肥料 50kg 第" + std::to_string(i) + "号"},
                    {"goods_image", "http://127.0.0.1/pic/" + std::to_string(i) + ".jpg"},
                    {"goods_jingle", "高效 增产"},
                    {"goods_price", "128.50"},
                    {"goods_salenum", "37"},
                    {"goods_storage", "999"},
                    {"store_id", "3"},
                    {"store_name", "惠农农资店"}});
  }
  return {{"code", 1}, {"msg", "成功"}, {"data", {{"goods_list", list}}}};
}

// Setup shared by every benchmark and by the side-by-side runs: a temporary data folder, a
// discarded log, reset user defaults, a run loop, a stored sign-in and two back ends that answer
// kPath the same way.
struct Environment {
  std::string dir;
  std::shared_ptr<ui::Window> window;
  std::unique_ptr<shoptest::FakeBackend> backend;
  std::unique_ptr<shoptest::FakeBackend> keptAlive;

  Environment() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in pattern itself, so the folder name is unique per
    // run.
    dir = mkdtemp(pattern.data());
    sys::setLogSink([](const std::string&) {});
    core::Config::shared().setDataDir(dir);
    sys::UserDefaults::resetStandard();
    // A real clock, because these calls cross real loopback sockets and are timed in wall time.
    sys::RunLoop::main().reset(std::make_shared<sys::RealClock>());
    // The token and user id set here match the ones given to both back ends below.
    core::SaveInfo::shareSaveInfo().setToken("5f0c2a9e7d4b41c8a3e6d2b9c0f17a44");
    core::SaveInfo::shareSaveInfo().setUser_id("1001");
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    // The overlays and the indicator as the app shows them.
    core::setRequestFeedback(std::make_shared<screenparts::WindowFeedback>());
    backend = std::make_unique<shoptest::FakeBackend>();
    backend->setToken("1001", "5f0c2a9e7d4b41c8a3e6d2b9c0f17a44");
    backend->answer(kPath, goodsAnswer());
    // The second back end, built with the option that the header calls keeping connections alive.
    // The first one closes every connection.
    keptAlive = std::make_unique<shoptest::FakeBackend>(shoptest::FakeBackend::Options{true});
    keptAlive->setToken("1001", "5f0c2a9e7d4b41c8a3e6d2b9c0f17a44");
    keptAlive->answer(kPath, goodsAnswer());
    // Every benchmark starts against the closing back end. The kept-alive ones switch away and
    // then switch back.
    core::Config::shared().setBaseUrl(backend->baseUrl());
  }
  ~Environment() {
    backend->stop();
    keptAlive->stop();
    sys::UserDefaults::resetStandard();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Built on first use and never deleted, so it is still there for sideBySide after the benchmarks
// have finished. Benchmarks call it before their timed loop so that setup is not timed.
Environment& env() {
  static Environment* e = new Environment();
  return *e;
}

// The body the bare POST sends: kParams plus token and user_id, then mk computed over those eight
// fields. mk is added last, so it is not part of its own input.
Value signedFields() {
  Value fields = kParams;
  fields["token"] = "5f0c2a9e7d4b41c8a3e6d2b9c0f17a44";
  fields["user_id"] = "1001";
  fields["mk"] = core::Encryption::shareEncry().getEncryptionStrbyPostDic(fields);
  return fields;
}

// Times the signing of the six unsigned fields alone.
void BM_SignSixParameters(benchmark::State& state) {
  env();
  for (auto _ : state) benchmark::DoNotOptimize(core::Encryption::shareEncry().getEncryptionStrbyPostDic(kParams));
}
BENCHMARK(BM_SignSixParameters);

void BM_EncodeForm(benchmark::State& state) {
  env();
  Value fields = signedFields();
  // Times only the form encoding of the nine signed fields.
  for (auto _ : state) benchmark::DoNotOptimize(sys::formEncode(fields));
}
BENCHMARK(BM_EncodeForm);

void BM_DecodeTwentyGoodsAnswer(benchmark::State& state) {
  std::string body = goodsAnswer().dump();
  for (auto _ : state) benchmark::DoNotOptimize(Value::parse(body));
  // Reports decode throughput: iterations times the length of the dumped answer.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_DecodeTwentyGoodsAnswer);

// libcurl write callback. Returning size * n tells libcurl that every byte was taken; any other
// count makes the transfer fail.
size_t collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

// One POST with `curl` (a fresh easy handle, or one kept with its connection), decoding the
// answer as the layer does.
bool barePost(CURL* curl, const std::string& url, const std::string& body, curl_slist* headers) {
  std::string answer;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for its timeouts.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // libcurl keeps the pointer and does not copy the data, so body must outlive curl_easy_perform.
  // Here it is a BareCurl member.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // A transport error or any status other than 200 counts as a failed call.
  if (rc != CURLE_OK || status != 200) return false;
  // The answer is decoded as the layer does it. Text that does not decode to an object with code 1
  // counts as failure.
  Value decoded = Value::parse(answer, nullptr, false);
  return decoded.is_object() && decoded.value("code", 0) == 1;
}

// The URL, body and headers are built once, from the base URL current at construction, so the base
// URL must be set first. The headers are the form content type plus HttpClient's default headers.
struct BareCurl {
  std::string url;
  std::string body;
  curl_slist* headers = nullptr;
  // libcurl keeps open connections per easy handle, so reusing this handle lets a kept-alive
  // server serve every call on one connection.
  CURL* kept = nullptr;  // reused for every call when set
  explicit BareCurl(bool reuse = false) {
    if (reuse) kept = curl_easy_init();
    url = core::Config::shared().baseUrl() + "/" + kPath;
    body = sys::formEncode(signedFields());
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    for (const auto& [name, value] : sys::HttpClient::defaultHeaders())
      headers = curl_slist_append(headers, (name + ": " + value).c_str());
  }
  ~BareCurl() {
    curl_slist_free_all(headers);
    if (kept) curl_easy_cleanup(kept);
  }
  // Without a kept handle, each call pays for creating a handle and opening a new connection.
  bool operator()() const {
    if (kept) return barePost(kept, url, body, headers);
    CURL* curl = curl_easy_init();
    bool ok = barePost(curl, url, body, headers);
    curl_easy_cleanup(curl);
    return ok;
  }
};

// One call through the request layer, the run loop running until its answer.
bool layerPost() {
  // ok becomes true only when the answer's code is 1. Either callback quits the run loop, which is
  // what ends run() below.
  bool ok = false;
  core::RequestCenter::shareRequestCenter().sendRequestPostUrl(
      kPath, kParams,
      [&](const Value& answer) {
        ok = sys::intValue(sys::member(answer, "code")) == 1;
        sys::RunLoop::main().quit();
      },
      [&](const core::CallFailure&) { sys::RunLoop::main().quit(); });
  sys::RunLoop::main().run();
  // Clears the HUD's history after each call, so every call starts from the same empty history.
  ui::ProgressHUD::clearHistory();
  return ok;
}

void BM_LoopbackBareCurl(benchmark::State& state) {
  env();
  BareCurl post;
  for (auto _ : state)
    if (!post()) state.SkipWithError("bare POST failed");
}
// Wall time, because most of each call is spent waiting on the socket and the server, not on CPU.
BENCHMARK(BM_LoopbackBareCurl)->UseRealTime();

void BM_LoopbackRequestCenter(benchmark::State& state) {
  env();
  for (auto _ : state)
    if (!layerPost()) state.SkipWithError("RequestCenter POST failed");
}
BENCHMARK(BM_LoopbackRequestCenter)->UseRealTime();

void BM_KeptAliveBareCurl(benchmark::State& state) {
  env();
  // Points at the kept-alive back end before BareCurl is built, because BareCurl reads the base
  // URL in its constructor.
  core::Config::shared().setBaseUrl(env().keptAlive->baseUrl());
  BareCurl post(true);
  for (auto _ : state)
    if (!post()) state.SkipWithError("bare POST failed");
  // Restores the closing back end for the benchmarks that follow.
  core::Config::shared().setBaseUrl(env().backend->baseUrl());
}
BENCHMARK(BM_KeptAliveBareCurl)->UseRealTime();

void BM_KeptAliveRequestCenter(benchmark::State& state) {
  env();
  core::Config::shared().setBaseUrl(env().keptAlive->baseUrl());
  for (auto _ : state)
    if (!layerPost()) state.SkipWithError("RequestCenter POST failed");
  core::Config::shared().setBaseUrl(env().backend->baseUrl());
}
BENCHMARK(BM_KeptAliveRequestCenter)->UseRealTime();

// Sorts a copy. For an even count it takes the upper middle: for 3000 times, index 1500.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Single calls, bare and through the layer in turn (which goes first alternates), against the
// back end at `baseUrl`: both sides see the same machine state, and the medians of the per-call
// times leave out the odd call held up by the rest of the machine.
void sideBySide(const std::string& baseUrl, bool reuse, const char* bareName, double target) {
  // Both the bare calls and the layer calls go to baseUrl from here on. BareCurl is built after
  // this line for that reason.
  core::Config::shared().setBaseUrl(baseUrl);
  BareCurl bare(reuse);
  const int calls = 3000;
  // Runs 100 untimed pairs of calls first; their results are ignored.
  for (int i = 0; i < 100; ++i) {
    bare();
    layerPost();
  }
  auto timed = [](auto&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<double> bareTimes, layerTimes;
  for (int i = 0; i < calls; ++i) {
    // Odd i times bare first and even i times the layer first, so each side goes first in 1500 of
    // the 3000 rounds.
    if (i % 2) {
      bareTimes.push_back(timed(bare));
      layerTimes.push_back(timed(layerPost));
    } else {
      layerTimes.push_back(timed(layerPost));
      bareTimes.push_back(timed(bare));
    }
  }
  // The mean is printed next to the median, which shows how far slow outliers pull it.
  auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
  };
  double b = median(bareTimes), l = median(layerTimes);
  std::printf("\nloopback POST, %s, %d calls each, taken in turn:\n",
              reuse ? "kept-alive connection" : "fresh connection per call", calls);
  std::printf("  bare libcurl (%s): median %8.1f us/call, mean %8.1f\n", bareName, b, mean(bareTimes));
  std::printf("  RequestCenter (run loop driven): median %8.1f us/call, mean %8.1f\n", l, mean(layerTimes));
  // The target is only printed; the program returns 0 whatever the ratio is.
  std::printf("ratio RequestCenter / bare libcurl, %s (medians): %.3fx (target <= %.2fx)\n",
              reuse ? "kept-alive" : "fresh connection", l / b, target);
}

}  // namespace

// curl_global_init must run before any easy handle is made. The benchmarks run first, then the two
// side-by-side comparisons.
int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sideBySide(env().backend->baseUrl(), false, "easy handle per call", 1.10);
  sideBySide(env().keptAlive->baseUrl(), true, "one easy handle reused", 1.15);
  return 0;
}
