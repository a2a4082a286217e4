// kova-devserver's services against the client's own code: an update check signed by the
// client's UrlUtil is accepted and a tampered one refused, the package is the changed bundles
// and is the only thing served, and the event-log sink keeps what it is sent.
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <fstream>
#include <iterator>

#include "foundation/signing_settings.h"
#include "foundation/url_util.h"
#include "host/devserver/dev_server.h"
#include "host/devserver/server_signing.h"
#include "platform/http/http_client.h"
#include "platform/json.h"
#include "platform/testing/temp_folder.h"

namespace kova::devserver {
namespace {

namespace fs = std::filesystem;
using platform::HttpClient;
using platform::HttpRequest;

// Reads the file unchanged, in binary mode. A file that cannot be opened yields an empty string
// here, not an error.
std::string SampleSigningText() {
  std::ifstream in("sample/signing.json", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A refusal by the server comes back as a response with its status, which is how the tests below
// can compare 403 and 404.
platform::HttpResponse Get(const std::string& url) {
  HttpRequest request;
  request.url = url;
  return HttpClient::Send(std::move(request));
}

// Runs a DevServer in the test process and talks to it over HTTP. Client and server take their
// signing data from the same sample file, so a signature made by UrlUtil is one the server should
// accept.
class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The client's settings are process-wide and must be applied before CheckUrl signs anything;
    // TearDown resets them.
    SigningSettings::Apply(SampleSigningText());
    options_.signing = "sample/signing.json";
    options_.bundles = "sample/bundles";
    options_.changes = "sample/update/bundles";
    options_.work = work_.Path();
    server_ = std::make_unique<DevServer>(options_, log_);
  }
  void TearDown() override { SigningSettings::Reset(); }

  // Signs the given parameters anew on each call, so a test that wants a bad signature has to
  // alter the returned text.
  std::string CheckUrl(UrlUtil::Params params) {
    return UrlUtil::FormatGetUrl(server_->RouterUrl() + "/client_api/GetAgentConfig.php", params);
  }

  platform::testing::TempFolder work_;
  DevServerOptions options_;
  RequestLog log_{nullptr};
  // Held by pointer because the options must be filled in before it is built. Declared last, it is
  // destroyed before the log, the options and the work folder.
  std::unique_ptr<DevServer> server_;
};

TEST_F(DevServerTest, AChecksSignatureFromTheClientIsAcceptedAndATamperedOneRefused) {
  // Values the router escapes (blank, '&', '=', '#', '|', non-ASCII) must sign the same on both sides.
  const UrlUtil::Params params = {{"agentName", "kova local & co"}, {"deviceID", "a=b#c|d"},
                                  {"gameName", "示例"}, {"resVersion", "1"}};
  // A client at resource version 1 is offered version 2 with code 302, along with the package's
  // MD5 and size. Asking again as version 2 gives code 0 and no offer.
  const auto offered = Get(CheckUrl(params));
  ASSERT_TRUE(offered.Ok()) << offered.errorText;
  const platform::Json reply = platform::Json::parse(offered.body);
  EXPECT_EQ(reply["code"], "302");
  EXPECT_EQ(reply["UpdateList"][0]["sign"], server_->package()->md5);
  EXPECT_EQ(reply["UpdateList"][0]["size"], server_->package()->bytes.size());
  EXPECT_EQ(reply["UpdateList"][0]["version"], 2);

  UrlUtil::Params current = params;
  current["resVersion"] = "2";
  EXPECT_EQ(platform::Json::parse(Get(CheckUrl(current)).body)["code"], "0");

  std::string tampered = CheckUrl(params);
  // "resVersion=1" is 12 characters long, so just the digit changes while the MD5 still belongs to
  // the old value.
  tampered.replace(tampered.find("resVersion=1"), 12, "resVersion=0");
  EXPECT_EQ(Get(tampered).head.status, 403);
  std::string unsigned_ = CheckUrl(params);
  // Cuts the URL from the signature parameter to its end, leaving a request with no signature at
  // all.
  unsigned_.erase(unsigned_.find("&md5="));
  EXPECT_EQ(Get(unsigned_).head.status, 403);
  EXPECT_TRUE(log_.Saw("-> 403, the signature does not match"));
}

TEST_F(DevServerTest, ThePackageHoldsTheChangedBundlesAndNothingElseIsServed) {
  const auto package = Get(server_->updates().PackageUrl());
  ASSERT_TRUE(package.Ok()) << package.errorText;
  EXPECT_EQ(package.body, server_->package()->bytes);
  EXPECT_EQ(Md5Hex(package.body), server_->package()->md5);

  // The zip's entries are the two bundles holding the changed script and picture.
  const fs::path zip = work_ / "downloaded.zip";
  // The temporary stream closes at the end of the statement, so the zip is fully on disk before
  // minizip opens it.
  std::ofstream(zip, std::ios::binary) << package.body;
  unzFile file = unzOpen64(zip.string().c_str());
  ASSERT_NE(file, nullptr);
  std::vector<std::string> entries;
  // The loop ends on any result other than UNZ_OK, whether that is the end of the list or an
  // error. An archive that breaks off early then fails the comparison below.
  for (int more = unzGoToFirstFile(file); more == UNZ_OK; more = unzGoToNextFile(file)) {
    char name[256];
    unzGetCurrentFileInfo64(file, nullptr, name, sizeof name, nullptr, 0, nullptr, 0);
    entries.emplace_back(name);
  }
  unzClose(file);
  // Comparing whole vectors also checks the order of the entries and that there are no others.
  EXPECT_EQ(entries, (std::vector<std::string>{"luascript/modules_home.ab", "ui/mainbg.ab"}));

  // The encoded slashes (%2F) try to climb out of the packages folder or to add something after a
  // package name. The other paths name things the server does not offer. All must look the same to
  // the caller: 404.
  for (const char* path : {"/packages/..%2Fdiff-2.zip", "/packages/..%2F..%2Fsigning.json", "/signing.json",
                           "/packages/stage", "/packages/diff-3.zip", "/packages/diff-2.zip%2F"}) {
    EXPECT_EQ(Get(server_->RouterUrl() + path).head.status, 404) << path;
  }
}

TEST_F(DevServerTest, TheEventLogSinkKeepsEveryReportAndItsSteps) {
  const std::string report = R"({"step":"10101","step_name":"x"})";
  for (const char* path : {"/log", "/nlog"}) {
    // A new request is built for each path because Send takes it by move.
    HttpRequest request;
    request.method = "POST";
    request.url = server_->RouterUrl() + path;
    request.contentType = "application/json";
    request.body = report;
    EXPECT_EQ(HttpClient::Send(std::move(request)).head.status, 200);
  }
  EXPECT_EQ(server_->updates().Reports().size(), 2u);
  // Reports are kept in order of arrival, so index 1 is the one posted to /nlog.
  EXPECT_EQ(server_->updates().Reports()[1], report);
  // The report is 32 bytes long, so the line looked for is "POST /nlog 32 bytes, steps 10101". The
  // step number has to be read out of the body.
  EXPECT_TRUE(log_.Saw("POST /nlog " + std::to_string(report.size()) + " bytes, steps 10101"));
}

TEST(DevServerOptionsTest, BadOptionsAreRefusedWithAMessage) {
  const std::vector<std::vector<std::string>> cases = {
      {},                                                   // no signing file
      {"--signing", "s.json", "--port", "70000"},           // no such port
      {"--signing", "s.json", "--changes", "c"},            // changes without bundles
      {"--signing", "s.json", "--heartbeat-ms", "fast"},    // no number
      {"--signing", "s.json", "--frobnicate", "1"},         // unknown
      {"--signing"},                                        // no value
  };
  for (const auto& args : cases) EXPECT_THROW(ParseDevServerOptions(args), std::invalid_argument) << args.size();
  // The signing file alone is enough, so the longer lists above are refused for what they add to
  // it.
  const DevServerOptions options = ParseDevServerOptions({"--signing", "s.json"});
  EXPECT_EQ(options.host, "127.0.0.1");
  EXPECT_EQ(options.httpPort, 0);
}

}  // namespace
}  // namespace kova::devserver
