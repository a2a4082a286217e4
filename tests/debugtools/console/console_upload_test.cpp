// The console's uploads against a local HTTP server standing in for the client-log, event-log
// and file-storage services: forms and their signatures, records, the picture document, the
// screenshot chain's replies, its Info line and its failures.
#include <gtest/gtest.h>

#include <mutex>

#include "debugtools/console/console_services.h"
#include "debugtools/console/debug_screen_shot.h"
#include "foundation/glog.h"
#include "foundation/md5_util.h"
#include "foundation/signing_settings.h"
#include "foundation/system_config.h"
#include "foundation/time_util.h"
#include "http_server/local_http_server.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "tests/debugtools/console/console_fixture.h"
#include "tests/debugtools/console/jpeg_reference.h"

namespace kova::testing {
namespace {

constexpr const char* kSign = "kova_test::routes_TestOnlyKeyQwerty#";  // any text: the tests sign with it too
constexpr const char* kConsoleAppKey = "consoleKey001";
// The 24 characters before the name and the 4 after it make 28 fixed ones, so a reply of exactly
// 28 characters carries an empty name and a shorter one cannot carry a name at all.
const std::string kTwentyFour(24, 'h');  // the file store's reply around the name
const std::string kFour = "tail";

using Form = std::vector<std::pair<std::string, std::string>>;

// Splits at "&" and then at the first "=" of each piece before decoding, so an encoded "&" or "="
// stays part of its value. Pairs keep the order of the body, which Signature depends on. An empty
// body still gives one pair, with both texts empty.
Form ParseForm(const std::string& body) {
  Form form;
  for (const std::string& piece : [&body] {
         std::vector<std::string> pieces;
         std::size_t start = 0;
         while (true) {
           const std::size_t end = body.find('&', start);
           // For the last piece end is npos, and substr clamps the huge length to the end of the
           // body.
           pieces.push_back(body.substr(start, end - start));
           if (end == std::string::npos) return pieces;
           start = end + 1;
         }
       }()) {
    const std::size_t eq = piece.find('=');
    // The true flag also turns "+" into a space, as form encoding writes it.
    form.emplace_back(httplib::detail::decode_url(piece.substr(0, eq), true),
                      httplib::detail::decode_url(piece.substr(eq + 1), true));
  }
  return form;
}

class ConsoleUploadTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    // The sink takes the lock because a line may be logged off the test's thread, for instance
    // during an asynchronous upload. It captures this, so TearDown has to detach it before the
    // fixture goes away.
    GLog::SetattackDebugConsoleLog([this](const std::string& line, LogLevel) {
      std::lock_guard guard(lock_);
      lines_.push_back(line);
    });
    GLog::SetLogGameConsole();
    UseAddresses(server_.Url(""), server_.Url(""), server_.Url(""));
    // Both keys are pasted in unescaped, which works because neither holds a quote or a backslash.
    // The swap table goes in without quotes because it is a JSON array, not a text.
    SigningSettings::Apply(std::string(R"({"RouterSign":"r","RouterUrlSign":"u","AppKey":"a","ConsoleAppKey":")") +
                           kConsoleAppKey + R"(","ClientLogSign":")" + kSign + R"(","SwapTable":)" + SwapTable() + "}");
    // Only the two log services answer by default. A test that uploads a picture adds the file
    // store's reply itself.
    server_.ReplyToPost("/client_api/ClientLogApi.php", 200, "ok");
    server_.ReplyToPost("/metl/v1", 200, "ok");
  }
  void TearDown() override {
    SigningSettings::Reset();
    SystemConfig::Reset();
    GLog::SetattackDebugConsoleLog(nullptr);
    ConsoleFixture::TearDown();
  }
  // Builds two rows of 32 numbers as JSON text, "[[1,...,32],[33,...,64]]": after 32 the first row
  // closes and the second opens, after 64 both brackets close.
  static std::string SwapTable() {
    std::string rows = "[[";
    for (int i = 1; i <= 64; ++i) rows += std::to_string(i) + (i == 32 ? "],[" : i == 64 ? "]]" : ",");
    return rows;
  }
  // Tests may call this again after SetUp to move the console to other addresses, so it has to
  // leave a complete configuration behind and not just the three addresses.
  void UseAddresses(const std::string& clientLog, const std::string& eventLog, const std::string& fileStore,
                    bool debug = true) {
    SystemConfig::Reset();
    SystemConfig::Init(R"({"DebugMode":true,"PfNum":"77","ConsoleLogAddress":")" + clientLog +
                       R"(","ConsoleEventLogAddress":")" + eventLog + R"(","ConsoleFileStoreAddress":")" + fileStore +
                       "\"}");
    // The JSON says DebugMode true whatever the caller asked for; this call decides. With false,
    // plain http addresses are refused, and server_ is reached over plain http, hence the default
    // of true.
    SystemConfig::SetIsDebug(debug);
    // What the Lua host's fixture had set before the reset.
    SystemConfig::SetIsLuaFromAb(false);
    SystemConfig::SetLuaFilePathPackIn(scripts_.Path().string());
    SystemConfig::Setmain(boot_->GetComponent<RoutineHost>());
    GLog::SetLogGameConsole();  // the load set the editor's masks
  }
  // The status and name are captured by value because the handler runs after this call has
  // returned. A request without the expected suffix and simple_name query gets 404, so a wrongly
  // built upload address shows up as a failed upload.
  void FileStoreReplies(int status, const std::string& name) {
    server_.Post("/v1/tfs", [status, name](const httplib::Request& req, httplib::Response& res) {
      const bool query = req.get_param_value("suffix") == ".jpg" && req.get_param_value("simple_name") == "0";
      res.status = query ? status : 404;
      res.set_content(kTwentyFour + name + kFour, "text/plain");
    });
  }
  // Looks at server_ only and keeps the recorded order. A test that starts a second server has to
  // ask that one directly.
  std::vector<RecordedRequest> RequestsTo(const std::string& path) {
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& r : server_.Requests())
      if (r.path == path) found.push_back(r);
    return found;
  }
  void ClearLines() {
    std::lock_guard guard(lock_);
    lines_.clear();
  }
  // Returns a copy made under the lock, so callers can walk the lines while others are still being
  // logged.
  std::vector<std::string> Lines() {
    std::lock_guard guard(lock_);
    return lines_;
  }
  ::testing::AssertionResult HasLine(const std::string& part) {
    for (const std::string& line : Lines())
      if (line.find(part) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no line with " << part << " in " << ::testing::PrintToString(Lines());
  }
  // Recomputes the signature from decoded values: the signing text, the stamp, then "#key|value"
  // for each pair in order. For a=1 and b=2 the hashed text is kSign, the stamp, and "#a|1#b|2".
  // Reordering the pairs changes the result.
  static std::string Signature(const Form& pairs, const std::string& stamp) {
    std::string text = std::string(kSign) + stamp;
    for (const auto& [k, v] : pairs) text += "#" + k + "|" + v;
    return Md5Util::CreateMd5(text);
  }
  // A form as the service checks it: the fields, then time and md5 over the decoded values.
  void ExpectSigned(const Form& form) {
    // With fewer than two pairs, end() - 2 would point before the start. A failed assertion leaves
    // only this helper, and the calling test carries on.
    ASSERT_GE(form.size(), 2u);
    const Form fields(form.begin(), form.end() - 2);
    EXPECT_EQ(form[form.size() - 2].first, "time");
    EXPECT_EQ(form.back().first, "md5");
    // The stamp is taken from the form itself, so the check does not depend on when the form was
    // built.
    EXPECT_EQ(form.back().second, Signature(fields, form[form.size() - 2].second));
  }

  LocalHttpServer server_;
  std::mutex lock_;
  std::vector<std::string> lines_;
};

TEST_F(ConsoleUploadTest, FormJoinsPairsInOrderThenTimeAndSignature) {
  // Read before the form is built, so the expected text holds only while both calls yield the same
  // stamp.
  const std::string stamp = TimeUtil::TimeStamp();
  EXPECT_EQ(Console().FormatListParamToStr({{"a", "1"}, {"b", "2"}}),
            "a=1&b=2&time=" + stamp + "&md5=" + Signature({{"a", "1"}, {"b", "2"}}, stamp));
}

TEST_F(ConsoleUploadTest, AMessageWithAmpersandAndEqualsArrivesIntactAndSigned) {
  Console().InitDebugConsole();
  // Both steps are needed before a message is sent: without initialisation it is dropped, and with
  // the switch off it is not uploaded.
  Console().upLoadSwitch = true;
  // Sent unencoded, this text would break into extra pairs, with a second log_type and a second
  // md5. The check for exactly four pairs below catches that.
  Console().HandleLog("x&log_type=evil&md5=0 中文 100%", "stack", platform::LogType::Warning);
  const auto posts = RequestsTo("/client_api/ClientLogApi.php");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  const Form form = ParseForm(posts[0].body);
  ASSERT_EQ(form.size(), 4u);
  EXPECT_EQ(form[0].first, "log_data");
  EXPECT_EQ(form[1], (std::pair<std::string, std::string>{"log_type", "client_log"}));
  ExpectSigned(form);
  const platform::Json record = platform::ParseJson(form[0].second);
  std::vector<std::string> members;
  for (const auto& item : record.items()) members.push_back(item.key());
  // The JSON type keeps members in the order they were written, so this pins the order of the
  // record and not just its names.
  EXPECT_EQ(members, (std::vector<std::string>{"detail", "level", "mtime", "summary"}));
  EXPECT_EQ(record["level"], 3);
  EXPECT_EQ(record["mtime"], "2026-3-4-9-5-7");
  // The summary is the stored text with its time prefix, less its last character, here the "%".
  // The detail below starts with the text without the prefix and keeps the "%".
  EXPECT_EQ(record["summary"], "9:5:7 x&log_type=evil&md5=0 中文 100");
  EXPECT_EQ(record["detail"].get<std::string>().rfind("x&log_type=evil&md5=0 中文 100%", 0), 0u);
  EXPECT_EQ(form[0].second.find(": "), std::string::npos) << "compact";
}

TEST_F(ConsoleUploadTest, RecordLevelsAndWhatIsNotSent) {
  Console().InitDebugConsole();
  Console().HandleLog("while off", "", platform::LogType::Error);
  EXPECT_EQ(server_.RequestCount(), 0u) << "upLoadSwitch off";
  Console().upLoadSwitch = true;
  Console().HandleLog("err", "", platform::LogType::Error);
  Console().HandleLog("info not sent", "", platform::LogType::Log);
  Console().HandleLog("hb--- dropped", "", platform::LogType::Warning);
  // From here on plain lines are uploaded too. The one logged before it stays unsent although
  // InitDebugConsole, unlike Init, leaves plain lines being stored.
  Console().infoUpLoadTag = true;
  Console().HandleLog("info sent", "", platform::LogType::Log);
  Console().GlogAttackLog("lua", "", LogLevel::Lua);
  std::vector<int> levels;
  for (const auto& post : RequestsTo("/client_api/ClientLogApi.php"))
    levels.push_back(platform::ParseJson(ParseForm(post.body)[0].second)["level"].get<int>());
  // The three entries are "err" as 2, "info sent" as 1 and the Lua line as 3, the same number a
  // warning gets. The filtered "hb---" warning leaves no entry.
  EXPECT_EQ(levels, (std::vector<int>{2, 1, 3}));
}

TEST_F(ConsoleUploadTest, WithoutTheSigningTextsMessagesAreStoredAndNothingIsSent) {
  // These settings lack ConsoleAppKey and ClientLogSign. The message must still reach the store
  // without an exception; only the sending falls away.
  SigningSettings::Apply(R"({"RouterSign":"r","RouterUrlSign":"u","AppKey":"a","SwapTable":)" + SwapTable() + "}");
  Console().InitDebugConsole();
  EXPECT_EQ(Console()._headerJson, platform::Json::object());
  Console().upLoadSwitch = true;
  EXPECT_NO_THROW(Console().HandleLog("kept", "", platform::LogType::Error));
  EXPECT_EQ(Stored().size(), 1u);
  EXPECT_EQ(server_.RequestCount(), 0u);
  // The file store is ready to answer, so the refusal below comes from the absent signing text and
  // not from a failed upload.
  FileStoreReplies(200, "n.jpg");
  EXPECT_FALSE(Console().PicturePostProcess({1}));
  EXPECT_TRUE(HasLine("ClientLogSign"));
}

TEST_F(ConsoleUploadTest, SummaryCutsAtTwoHundredFiftyUtf16Units) {
  // The summary keeps one unit less than the title has, up to 250. A title of 250 gives 249, 251
  // gives 250 and 300 gives 250, while a single character gives an empty summary.
  const struct {
    std::string title;
    std::string summary;
  } cases[] = {
      {"", ""},
      {"a", ""},
      {std::string(250, 'a'), std::string(249, 'a')},
      {std::string(251, 'a'), std::string(250, 'a')},
      {std::string(300, 'b'), std::string(250, 'b')},
  };
  std::string wide;
  // This character is three bytes in UTF-8 but one UTF-16 unit. The 251 characters are 753 bytes
  // and must be cut to 250 characters, or 750 bytes; a limit counted in bytes would stop after 83.
  for (int i = 0; i < 251; ++i) wide += "中";
  std::string wideCut;
  for (int i = 0; i < 250; ++i) wideCut += "中";
  for (const auto& c : cases) {
    const Form form = ParseForm(Console().CreateJsonErrorRts(1, c.title, "d"));
    EXPECT_EQ(platform::ParseJson(form[0].second)["summary"], c.summary) << c.title.size();
  }
  EXPECT_EQ(platform::ParseJson(ParseForm(Console().CreateJsonErrorRts(1, wide, "d"))[0].second)["summary"], wideCut);
}

TEST_F(ConsoleUploadTest, PictureDocumentBeforeAndAfterInit) {
  // Before Init the headers are an empty object, yet the log entry is already complete. Its
  // agent_id is the PfNum that UseAddresses configured.
  const platform::Json before = Console().CreateJsonSave("pic.jpg");
  EXPECT_EQ(before.dump(), R"({"headers":{},"logs":[{"file_id":"pic.jpg","mtime":")" + TimeUtil::TimeStamp() +
                               R"(","agent_id":"77","server_id":1,"dt":"2026-3-4"}]})");
  Console().Init();
  const platform::Json after = Console().CreateJsonSave("pic.jpg");
  EXPECT_EQ(after["headers"].dump(),
            std::string(R"({"app_id":18,"log_type":"client_file","app_key":")") + kConsoleAppKey + R"(","v":"v1"})");
}

TEST_F(ConsoleUploadTest, TheScreenshotChainSendsBytesThenBothRecordsAndLogsTheLink) {
  Console().Init();
  FileStoreReplies(200, "abc123.jpg");
  // The zero byte in the middle shows that the body is sent by length and not cut at the first
  // null.
  const std::vector<std::uint8_t> bytes = {0xFF, 0xD8, 0x00, 0x7F, 0xFF, 0xD9};
  EXPECT_TRUE(Console().PicturePostProcess(bytes));
  const auto uploads = RequestsTo("/v1/tfs");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].body, std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(uploads[0].Header("Content-Type"), "application/json");
  const auto documents = RequestsTo("/metl/v1");
  ASSERT_EQ(documents.size(), 1u);
  const platform::Json document = platform::ParseJson(documents[0].body);
  // The name comes out of the file store's reply with the 24 characters before it and the 4 after
  // it removed.
  EXPECT_EQ(document["logs"][0]["file_id"], "abc123.jpg");
  EXPECT_EQ(document["headers"]["app_key"], kConsoleAppKey);
  const auto forms = RequestsTo("/client_api/ClientLogApi.php");
  ASSERT_EQ(forms.size(), 1u);
  const Form form = ParseForm(forms[0].body);
  EXPECT_EQ(form[0], (std::pair<std::string, std::string>{"log_data", R"({"file_id":"abc123.jpg"})"}));
  EXPECT_EQ(form[1].second, "client_file");
  ExpectSigned(form);
  // 20 is the quality Init sets. The link is the upload address without its query, followed by the
  // returned name.
  EXPECT_TRUE(HasLine("图片已上传  质量：20  链接：" + server_.Url("/v1/tfs/abc123.jpg") + "  可在控制台修改截屏图片质量1-100"));
  EXPECT_TRUE(StepUntil([&] { return !Console().picReturnName.empty(); }));
  EXPECT_EQ(Console().picReturnName, "abc123.jpg");
}

TEST_F(ConsoleUploadTest, RepliesOfTwentySevenAndTwentyEightCharacters) {
  Console().Init();
  Console().picReturnName = "old";
  // Set up directly because FileStoreReplies cannot answer with fewer than 28 characters.
  server_.Post("/v1/tfs", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(27, 'x'), "text/plain");
  });
  EXPECT_FALSE(Console().PicturePostProcess({1, 2, 3}));
  EXPECT_TRUE(HasLine("too short (27"));
  EXPECT_TRUE(RequestsTo("/metl/v1").empty());
  EXPECT_TRUE(RequestsTo("/client_api/ClientLogApi.php").empty());
  // The name normally arrives while frames run, so a wrong late change would show up within these
  // frames.
  for (int i = 0; i < 30; ++i) StepFrames(1);
  EXPECT_EQ(Console().picReturnName, "old");
}

TEST_F(ConsoleUploadTest, ATwentyEightCharacterReplyNamesAnEmptyFile) {
  Console().Init();
  // Starting from "old" makes the empty name below a real change rather than the initial value.
  Console().picReturnName = "old";
  FileStoreReplies(200, "");
  EXPECT_TRUE(Console().PicturePostProcess({1}));
  EXPECT_EQ(platform::ParseJson(RequestsTo("/metl/v1").at(0).body)["logs"][0]["file_id"], "");
  EXPECT_TRUE(StepUntil([&] { return Console().picReturnName.empty(); }));
  EXPECT_EQ(Console().picReturnName, "");
}

TEST_F(ConsoleUploadTest, ASuccessOtherThanTwoHundredStillSendsTheRecords) {
  Console().Init();
  FileStoreReplies(201, "n.jpg");
  // Only the status differs from a normal upload: the result is false for 201, yet both records
  // are sent and the link is logged.
  EXPECT_FALSE(Console().PicturePostProcess({1}));
  EXPECT_EQ(RequestsTo("/metl/v1").size(), 1u);
  EXPECT_EQ(RequestsTo("/client_api/ClientLogApi.php").size(), 1u);
  EXPECT_TRUE(HasLine("图片已上传"));
}

TEST_F(ConsoleUploadTest, AnErrorStatusStopsTheChainWithAWarning) {
  Console().Init();
  // The body still holds a valid name, so it is the status that stops the chain before the
  // records.
  FileStoreReplies(500, "n.jpg");
  EXPECT_FALSE(Console().PicturePostProcess({1}));
  EXPECT_TRUE(HasLine("Status"));
  EXPECT_TRUE(RequestsTo("/metl/v1").empty());
  EXPECT_FALSE(HasLine("图片已上传"));
}

TEST_F(ConsoleUploadTest, ClientLogFailuresAreSilentAndEventLogFailuresLogged) {
  LocalHttpServer failing;
  failing.ReplyToPost("/client_api/ClientLogApi.php", 500);
  failing.ReplyToPost("/metl/v1", 500);
  UseAddresses(failing.Url(""), failing.Url(""), server_.Url(""));
  Console().Init();
  ClearLines();  // the configuration's own lines
  Console().PostErrorLog("a=1", true);
  // Shows that the form really went out, so the empty log that follows means a silent failure and
  // not an unsent request.
  EXPECT_EQ(failing.RequestCount(), 1u);
  EXPECT_TRUE(Lines().empty()) << ::testing::PrintToString(Lines());
  Console().PostPicName(Console().CreateJsonSave("x"), false);
  EXPECT_EQ(failing.RequestCount(), 2u);
  EXPECT_TRUE(HasLine("Status"));
}

TEST_F(ConsoleUploadTest, TheAsynchronousUploadUsesWhatWasSetWhenItWasQueued) {
  Console().Init();
  FileStoreReplies(200, "async.jpg");
  Console().picQuaValue = 35;
  Console().AsynPicturePost({9, 9});
  // Changed after queuing: the logged line must still give 35, the quality at the time of the
  // call.
  Console().picQuaValue = 80;
  // The three requests are the picture bytes, the picture document and the signed form.
  ASSERT_TRUE(server_.WaitForRequests(3));
  EXPECT_TRUE(StepUntil([&] { return !Console().picReturnName.empty(); }));
  EXPECT_EQ(Console().picReturnName, "async.jpg");
  EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(HasLine("图片已上传")); }));
  EXPECT_TRUE(HasLine("质量：35"));
}

TEST_F(ConsoleUploadTest, ReleaseBuildsRefusePlainHttpAddresses) {
  // The addresses are the ones the other tests use; only the debug flag differs, and no request
  // may leave at all.
  UseAddresses(server_.Url(""), server_.Url(""), server_.Url(""), false);
  Console().Init();
  FileStoreReplies(200, "n.jpg");
  EXPECT_FALSE(Console().PicturePostProcess({1}));
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_TRUE(HasLine("not set or not allowed"));
}

TEST_F(ConsoleUploadTest, AClickTakesTheScreenshotTellsTheScriptsAndUploadsIt) {
  platform::Screen::SetSize(64, 48);
  // The stub Dispatcher joins each event's name and text into tips, where the test can read them.
  StartScripts("Dispatcher = {} tips = '' function Dispatcher.dispatch(name, text) tips = tips .. name .. ':' .. text end");
  Console().Init();
  Console().picQuaValue = 90;
  FileStoreReplies(200, "shot.jpg");
  platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
  auto* canvasRect = platform::GameObject::Create("Canvas")->AddComponent<platform::RectTransform>();
  canvasRect->gameObject()->AddComponent<platform::Canvas>();
  canvasRect->gameObject()->AddComponent<platform::GraphicRaycaster>();
  auto* buttonRect = platform::GameObject::Create("Shot")->AddComponent<platform::RectTransform>();
  buttonRect->SetParent(canvasRect, false);
  buttonRect->SetSizeDelta({20, 20});
  buttonRect->gameObject()->AddComponent<platform::Image>();
  auto* button = buttonRect->gameObject()->AddComponent<CButton>();
  auto* shot = platform::GameObject::Create("ShotHost")->AddComponent<console::DebugScreenShot>();
  // Assigned before the first frames run, so the component has its button by the time it is
  // updated.
  shot->shotBtn = button;
  StepFrames(2);
  EXPECT_EQ(Global("tips"), "");
  // The middle of the 64 by 48 screen, where the button lies. The frame between down and up lets
  // the event system see the press before the release.
  platform::testing::PointerDown(0, {32, 24});
  StepFrames(1);
  platform::testing::PointerUp(0);
  StepFrames(2);
  EXPECT_EQ(Global("tips"), "ADD_TIPS:截屏了一张图片");
  ASSERT_TRUE(server_.WaitForRequests(1));
  const RecordedRequest upload = RequestsTo("/v1/tfs").at(0);
  const DecodedJpeg picture = DecodeJpeg(std::vector<std::uint8_t>(upload.body.begin(), upload.body.end()));
  EXPECT_EQ(picture.width, 64);
  EXPECT_EQ(picture.height, 48);
  ASSERT_TRUE(server_.WaitForRequests(3));
  EXPECT_TRUE(StepUntil([&] { return !Console().picReturnName.empty(); }));
  EXPECT_EQ(Console().picReturnName, "shot.jpg");
}

TEST_F(ConsoleUploadTest, CopyAccountPutsTheWritableConfigurationsAccountOnTheClipboard) {
  Console().Init();
  // Set after Init, so the command has to read the account when it runs.
  SystemConfig::SetAccount("player-42");
  Run("复制账号");
  EXPECT_EQ(platform::Clipboard::Text(), "player-42");
}

TEST_F(ConsoleUploadTest, AddressesGetTheirPathsAndDefaultPorts) {
  // Three cases at once: an explicit port with a trailing slash, https without a port, and http
  // without a port. The first keeps 8443 and gets no double slash; the others get their service's
  // default port.
  UseAddresses("https://log.example:8443/", "https://events.example", "http://files.example");
  using console::ConsoleServices;
  ConsoleServices s = ConsoleServices::FromConfig();
  EXPECT_EQ(s.clientLogUrl, "https://log.example:8443/client_api/ClientLogApi.php");
  EXPECT_EQ(s.eventLogUrl, "https://events.example:41600/metl/v1");
  EXPECT_EQ(s.fileUploadUrl, "http://files.example:61121/v1/tfs?suffix=.jpg&simple_name=0");
  EXPECT_EQ(s.FileLink("a.jpg"), "http://files.example:61121/v1/tfs/a.jpg");
  SystemConfig::SetIsDebug(false);
  // The addresses are worked out when FromConfig runs, so the changed debug flag needs a new call.
  // The http file store then becomes empty, and its link with it, while the https address stays.
  s = ConsoleServices::FromConfig();
  EXPECT_EQ(s.fileUploadUrl, "") << "release builds take https only";
  EXPECT_EQ(s.FileLink("a.jpg"), "");
  EXPECT_EQ(s.eventLogUrl, "https://events.example:41600/metl/v1");
}

}  // namespace
}  // namespace kova::testing
