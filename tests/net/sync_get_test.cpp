/*
 * Serves a few fixed paths on a loopback httplib server and runs sys::syncGet over a table of url,
 * byte cap and redirect limit. Each row gives the expected ok flag, status and body. The status is
 * compared only when the fetch succeeds, but the body always is, so every failure must come back
 * with an empty body.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/net/SyncGet.h"
#include "tests/net/Loopback.h"

namespace {

// The blocking GET: the status and body of what answered, redirects followed only when asked,
// nothing past the cap, and only web addresses.
TEST(SyncGetTest, AnswersWithinTheCapAndFollowsRedirectsOnlyWhenAsked) {
  httplib::Server server;
  server.Get("/a", [](const httplib::Request&, httplib::Response& res) { res.set_content("alpha", "text/plain"); });
  server.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("none", "text/plain");
  });
  // With a redirect limit of 0, the 302 itself is the answer, with an empty body; with 3 it ends
  // at /a.
  server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/a"); });
  // This redirect leads off the web to a file url, so the fetch fails even though redirects are
  // allowed.
  server.Get("/away",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
  // 4096 bytes: a cap of 4096 succeeds and 4095 fails, so a body exactly at the cap is accepted.
  server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(4096, 'x'), "text/plain");
  });
  nettest::Loopback serving(server);
  const std::string base = serving.url();

  struct Case {
    std::string url;
    std::size_t maxBytes;
    long maxRedirects;
    bool ok;
    long status;
    std::string body;
  };
  const std::vector<Case> cases = {
      {base + "/a", 1024, 0, true, 200, "alpha"}, {base + "/gone", 1024, 0, true, 404, "none"},
      {base + "/moved", 1024, 0, true, 302, ""},  {base + "/moved", 1024, 3, true, 200, "alpha"},
      {base + "/away", 1024, 3, false, 0, ""},    {base + "/big", 4096, 0, true, 200, std::string(4096, 'x')},
      {base + "/big", 4095, 0, false, 0, ""},     {"file:///etc/hostname", 1024, 0, false, 0, ""},
  };
  // The name streamed on failure carries url, cap and redirect limit, because /moved and /big each
  // appear twice.
  for (const auto& c : cases) {
    const std::string name =
        c.url + " cap " + std::to_string(c.maxBytes) + " redirects " + std::to_string(c.maxRedirects);
    const sys::SyncGetResult got = sys::syncGet(c.url, 5, c.maxBytes, c.maxRedirects);
    EXPECT_EQ(got.ok, c.ok) << name;
    if (c.ok) {
      EXPECT_EQ(got.status, c.status) << name;
    }
    EXPECT_EQ(got.body, c.body) << name;
  }
}

}  // namespace
