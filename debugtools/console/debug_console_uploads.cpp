// The console's uploads: message records and picture records to the client-log service (a
// signed form), picture documents to the event-log service, screenshots to the file store.
#include <chrono>

#include "debugtools/console/console_texts.h"
#include "debugtools/console/console_upload_snapshot.h"
#include "debugtools/console/debug_console.h"
#include "foundation/glog.h"
#include "foundation/loop_manager.h"
#include "foundation/md5_util.h"
#include "foundation/signing_settings.h"
#include "foundation/system_config.h"
#include "foundation/time_util.h"
#include "foundation/url_util.h"
#include "platform/app/wall_clock.h"
#include "platform/core/exception.h"
#include "platform/http.h"
#include "platform/text.h"

namespace kova::Assets::Script::Module::DebugConsole {

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

constexpr std::chrono::milliseconds kTimeOut{5000};
// Counted in UTF-16 units, not bytes, as are the two reply lengths below; text outside ASCII takes
// more bytes than units.
constexpr std::size_t kSummaryUnits = 250;
constexpr std::size_t kReplyHeadUnits = 24;  // the file store's reply before the file name
constexpr std::size_t kReplyTailUnits = 4;   // and after it

// Compact, members in insertion order; bytes that are no UTF-8 become U+FFFD, never a throw.
std::string Compact(const platform::Json& json) { return json.dump(-1, ' ', false, platform::Json::error_handler_t::replace); }

// Joins numbers without padding: {5, 3, 9} gives "5-3-9". It serves both the three-field day and
// the six-field time of the records.
std::string Dashed(std::initializer_list<int> fields) {
  std::string text;
  for (int field : fields) text += (text.empty() ? "" : "-") + std::to_string(field);
  return text;
}

std::string Summary(const std::string& title) {
  const std::size_t units = platform::Utf16Length(title);
  if (units > kSummaryUnits) return platform::Utf16Cut(title, kSummaryUnits);
  // units is unsigned, so for an empty title units - 1 would wrap to a huge count; the empty case
  // is answered first.
  return units == 0 ? std::string() : platform::Utf16Cut(title, units - 1);
}

std::string FormatForm(const Params& params, const std::string& signText) {
  // Without the signing text no valid signature can be made, so no form is built. Callers that
  // must stay silent have to catch this.
  if (signText.empty()) {
    throw platform::InvalidOperationException("The signing settings hold no ClientLogSign (signing.json)");
  }
  // The stamp is read once because the same value goes into the signed text and into "&time="; two
  // reads could differ and break the match.
  const std::string stamp = TimeUtil::TimeStamp();
  std::string body;
  std::string signedText = signText + stamp;
  // With signing text S, stamp T and the pairs a=1 and b=2, the body becomes "a=1&b=2" and the
  // signed text "ST#a|1#b|2". The order of the pairs is part of the signature, and escaping
  // touches the body alone.
  for (const auto& [key, value] : params) {
    body += (body.empty() ? "" : "&") + UrlUtil::Escape(key) + "=" + UrlUtil::Escape(value);
    signedText += "#" + key + "|" + value;
  }
  return body + "&time=" + stamp + "&md5=" + Md5Util::CreateMd5(signedText);
}

std::string PictureRecordForm(const std::string& picName, const std::string& signText) {
  platform::Json record = platform::Json::object();
  record["file_id"] = picName;
  return FormatForm({{"log_data", Compact(record)}, {"log_type", "client_file"}}, signText);
}

platform::Json PictureDocument(const platform::Json& header, const std::string& agentId, const std::string& picName) {
  const platform::LocalDateTime now = platform::WallClock::Now().local;
  platform::Json record = platform::Json::object();
  record["file_id"] = picName;
  record["mtime"] = TimeUtil::TimeStamp();
  record["agent_id"] = agentId;
  record["server_id"] = 1;
  record["dt"] = Dashed({now.year, now.month, now.day});
  platform::Json document = platform::Json::object();
  // A header that is not an object is replaced by an empty one, so "headers" is an object in every
  // document.
  document["headers"] = header.is_object() ? header : platform::Json::object();
  // "logs" is a list even for the single record sent here.
  document["logs"] = platform::Json::array({record});
  return document;
}

platform::HttpResponse Post(const std::string& url, std::string body, const char* contentType, bool allowRedirect) {
  // Thrown before a request is made; the senders below turn it into silence or a warning, as they
  // do a failed exchange.
  if (url.empty()) throw platform::InvalidOperationException("The console's service address is not set or not allowed");
  platform::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.contentType = contentType;
  request.body = std::move(body);
  // The total limit equals the other two, so headers and body share one five-second budget and do
  // not get five seconds each.
  request.headerTimeout = request.readTimeout = request.totalTimeout = kTimeOut;
  request.allowHttpsToHttpRedirect = allowRedirect;
  return platform::HttpClient::Send(std::move(request));
}

// A failed exchange as an exception, so the chain's one catch logs message and stack.
platform::HttpResponse Checked(platform::HttpResponse response) {
  if (!response.Ok()) {
    throw platform::IOException(std::string(platform::HttpErrorName(response.error)) + ": " + response.errorText);
  }
  return response;
}

void LogWarning(const std::exception& e) {
  // The pointer form of the cast gives null for an exception from outside the platform, which is
  // then described by DescribeException instead.
  const auto* own = dynamic_cast<const platform::Exception*>(&e);
  GLog::Warning(own != nullptr ? own->Message() + own->StackText() : platform::DescribeException(e));
}

void SendClientLog(const std::string& url, const std::string& form, bool allowRedirect) {
  try {
    // The reply is not looked at, so a record the service refuses is lost as quietly as one that
    // never arrived.
    Post(url, form, "application/x-www-form-urlencoded", allowRedirect);
  } catch (const std::exception&) {
    // Message records are best effort: nothing is logged (a log line would be captured again).
  }
}

void SendPictureDocument(const std::string& url, const platform::Json& document, bool allowRedirect) {
  // The failure is caught here and not in the chain, so the client-log record is still sent when
  // the picture document fails.
  try {
    Checked(Post(url, Compact(document), "application/x-www-form-urlencoded", allowRedirect));
  } catch (const std::exception& e) {
    LogWarning(e);
  }
}

// Uploads the picture, cuts its name out of the reply, then reports that name to both log
// services. It may run on a pool thread, so it reads settings from the snapshot and not from
// DebugConsole. Nothing derived from std::exception leaves it: a failure is logged and answered
// with false.
bool RunPictureChain(const ConsoleUploadSnapshot& snapshot, const std::vector<std::uint8_t>& bytes) {
  try {
    const platform::HttpResponse reply =
        Checked(Post(snapshot.services.fileUploadUrl, std::string(bytes.begin(), bytes.end()), "application/json",
                     snapshot.allowHttpRedirect));
    const std::size_t units = platform::Utf16Length(reply.body);
    // This guards the unsigned subtraction below: 27 units throw, while 28 pass and leave an empty
    // name.
    if (units < kReplyHeadUnits + kReplyTailUnits) {
      throw platform::FormatException("The file store's reply is too short (" + std::to_string(units) + " characters)");
    }
    // For a reply of 60 units the name starts at unit 24 and is 60 - 24 - 4 = 32 units long.
    const std::string name =
        platform::Utf16Substring(reply.body, kReplyHeadUnits, units - kReplyHeadUnits - kReplyTailUnits);
    // picReturnName is main-thread state, so the write is handed over with its own copy of the
    // name. On a pool thread it may still be pending when the next lines run.
    LoopManager::RunOnMainThread([name] { DebugConsole::Instance()->picReturnName = name; });
    SendPictureDocument(snapshot.services.eventLogUrl, PictureDocument(snapshot.header, snapshot.agentId, name),
                        snapshot.allowHttpRedirect);
    // The form is built before SendClientLog is entered, so a missing signing text throws to this
    // chain's catch: the result is false although the picture and its document have gone out.
    SendClientLog(snapshot.services.clientLogUrl, PictureRecordForm(name, snapshot.signText), snapshot.allowHttpRedirect);
    GLog::Info(std::string(ConsoleTexts::kUploadedInfoHead) + std::to_string(snapshot.quality) +
               ConsoleTexts::kUploadedInfoLink + snapshot.services.FileLink(name) + ConsoleTexts::kUploadedInfoTail);
    // Only 200 counts as success for the caller; the name has been stored and reported by now
    // whatever the status.
    return reply.head.status == 200;
  } catch (const std::exception& e) {
    LogWarning(e);
    return false;
  }
}

}  // namespace

void DebugConsole::InitJsonHeader() {
  _headerJson = platform::Json::object();
  // Init runs this once, so settings loaded later reach the header only when it is called again.
  if (!SigningSettings::IsLoaded()) return;
  try {
    const std::string& key = SigningSettings::ConsoleAppKey();
    _headerJson["app_id"] = 18;
    _headerJson["log_type"] = "client_file";
    _headerJson["app_key"] = key;
    _headerJson["v"] = "v1";
  } catch (const platform::InvalidOperationException&) {
    _headerJson = platform::Json::object();  // no key: the documents carry an empty header
  }
}

std::string DebugConsole::CreateJsonErrorRts(int level, const std::string& errorTitle,
                                             const std::string& errorDetail) const {
  const platform::LocalDateTime now = platform::WallClock::Now().local;
  platform::Json record = platform::Json::object();
  record["detail"] = errorDetail;
  record["level"] = level;
  record["mtime"] = Dashed({now.year, now.month, now.day, now.hour, now.minute, now.second});
  // All six fields are joined by dashes, the time of day included, in local time.
  record["summary"] = Summary(errorTitle);
  return FormatListParamToStr({{"log_data", Compact(record)}, {"log_type", "client_log"}});
}

std::string DebugConsole::CreateJsonPicNameRts(const std::string& picName) const {
  return PictureRecordForm(picName, Snapshot().signText);
}

std::string DebugConsole::FormatListParamToStr(const Params& params) const {
  return FormatForm(params, Snapshot().signText);
}

void DebugConsole::PostErrorLog(const std::string& param, bool picUse) const {
  // picUse lets a picture's record through while message upload is switched off.
  if (!upLoadSwitch && !picUse) return;
  SendClientLog(ConsoleServices::FromConfig().clientLogUrl, param, SystemConfig::IsDebug());
}

platform::Json DebugConsole::CreateJsonSave(const std::string& picName) const {
  return PictureDocument(_headerJson, SystemConfig::GetAllCfg("PfNum"), picName);
}

// The flag is ignored: the document is sent whatever it or upLoadSwitch says.
void DebugConsole::PostPicName(const platform::Json& param, bool) const {
  SendPictureDocument(ConsoleServices::FromConfig().eventLogUrl, param, SystemConfig::IsDebug());
}

// Call it on the main thread, where the copied fields are changed. The result shares no reference
// with the console.
ConsoleUploadSnapshot DebugConsole::Snapshot() const {
  ConsoleUploadSnapshot snapshot;
  snapshot.quality = picQuaValue;
  snapshot.header = _headerJson;
  snapshot.agentId = SystemConfig::GetAllCfg("PfNum");
  if (SigningSettings::IsLoaded()) {
    // ClientLogSign throws when the settings have no such entry. signText then stays empty, and
    // the error appears only when FormatForm is asked for a form.
    try {
      snapshot.signText = SigningSettings::ClientLogSign();
    } catch (const platform::InvalidOperationException&) {
    }
  }
  snapshot.allowHttpRedirect = SystemConfig::IsDebug();
  snapshot.services = ConsoleServices::FromConfig();
  return snapshot;
}

void DebugConsole::AsynPicturePost(std::vector<std::uint8_t> bytes) {
  // The snapshot is taken while the closure is made, on the calling thread, so later changes to
  // quality or header do not touch this upload. The bytes are moved in, not copied.
  LoopManager::RunAsync([snapshot = Snapshot(), bytes = std::move(bytes)] { RunPictureChain(snapshot, bytes); });
}

bool DebugConsole::PicturePostProcess(const std::vector<std::uint8_t>& bytes) {
  // The same chain without the pool: the caller waits for up to three posts, one after the other.
  return RunPictureChain(Snapshot(), bytes);
}

}  // namespace kova::Assets::Script::Module::DebugConsole
