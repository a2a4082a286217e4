/*
 * Turns report calls into documents and hands them to SendLoseToServer. A sender fills a record,
 * has SendLoseUtil supply the values for that kind's key list, wraps it with a header from
 * LossReport and queues it under a sender key. One State keeps the step header, the step table,
 * the time of the last step and the clock sources between calls. It has no lock, so calls must
 * stay on one thread.
 */
#include "boot/report/game_send_lose.h"

#include <fmt/format.h>

#include <vector>

#include "boot/report/loss_report.h"
#include "boot/report/send_lose_to_server.h"
#include "boot/report/send_lose_util.h"
#include "foundation/system_config.h"

namespace kova {
namespace {

struct State {
  bool initialised = false;
  platform::Json _headerJson;
  std::shared_ptr<GameSendLose::StepTable> _loseConstDic;
  std::int32_t _isFirst = 0;
  // Local milliseconds of the previous step record; 0 means that none has been built yet.
  std::int64_t _lastSendTime = 0;
  // Pairs of handle and source in the order they were added; GetSTD asks the last one.
  std::vector<std::pair<std::int32_t, GameSendLose::GetServerTime>> getServerTime;
  std::int32_t nextSource = 1;
};

State& S() {
  static State state;
  return state;
}

// First use in the run: is_first from the stored account, and the shared step header (made
// again while the signing settings, which hold its application key, are not loaded yet).
State& Used() {
  State& s = S();
  if (!s.initialised) {
    s.initialised = true;
    // Worked out once: 1 when no account name is stored yet. An account stored later in the run
    // does not change it.
    s._isFirst = SendLoseUtil::GetMassValue("account_name").empty() ? 1 : 0;
  }
  // The null test has to come first, since a header not yet made has no key string to refer to.
  // Once the key is filled in, the header is kept until Reset.
  if (s._headerJson.is_null() || s._headerJson["app_key"].get_ref<const std::string&>().empty()) {
    s._headerJson = LossReport::Header(LossReport::kStepLog);
  }
  return s;
}

std::int64_t LocalMilliseconds() { return platform::WallClock::Now().LocalMilliseconds(); }

void Queue(const std::string& key, platform::Json report) {
  SendLoseToServer::Instance()->SendLose(key, std::move(report));
}

}  // namespace

void GameSendLose::SendLose(const std::string& step, const std::optional<platform::Json>& json,
                            const std::string& type) {
  State& s = Used();
  // Works on a copy, so the caller's object is untouched; anything but a JSON object is replaced
  // by an empty record. Fields set below overwrite the caller's fields of the same name.
  platform::Json record = json && json->is_object() ? *json : platform::Json::object();
  if (type == "loseCode") {
    record["step"] = step;
    record["step_name"] = GetStepNameByStep(step);
  } else {
    record["step_name"] = step;
  }
  record["project"] = LossReport::kAppId;
  record["is_first"] = s._isFirst;
  const std::int64_t now = LocalMilliseconds();
  // Milliseconds since the previous step: steps at 1000 and 1350 report 0 and then 350.
  record["time_diff"] = s._lastSendTime != 0 ? now - s._lastSendTime : 0;
  s._lastSendTime = now;
  // The key list names none of step, step_name, project, is_first and time_diff, so the fields set
  // above are not among those requested here.
  SendLoseUtil::UpdateValue(record, LossReport::kStepRecordKeys);
  Queue(step, LossReport::Wrap(s._headerJson, std::move(record)));
}

void GameSendLose::SendDeviceLog() {
  platform::Json record = platform::Json::object();
  SendLoseUtil::UpdateValue(record, LossReport::kActivationKeys);
  Queue("1", LossReport::Wrap(LossReport::Header(LossReport::kActivationLog), std::move(record)));
}

void GameSendLose::SendHttpLog(const std::string& res_path, const std::string& res_msg) {
  platform::Json record = platform::Json::object();
  SendLoseUtil::UpdateValue(record, LossReport::kResourceErrorKeys);
  record["res_path"] = res_path;
  record["res_msg"] = res_msg;
  Queue("2", LossReport::Wrap(LossReport::Header(LossReport::kResourceErrorLog), std::move(record)));
}

void GameSendLose::SendSdkLog() {
  platform::Json record = platform::Json::object();
  record["step"] = "10001";
  record["step_name"] = "sdk登录成功";
  platform::Json values = platform::Json::object();
  SendLoseUtil::UpdateValue(values, LossReport::kSdkLoginKeys);
  // "step" and "step_name" keep the values set first.
  for (auto& [key, value] : values.items()) {
    if (key != "step" && key != "step_name") record[key] = std::move(value);
  }
  Queue("10001", LossReport::Wrap(LossReport::Header(LossReport::kSdkLoginLog), std::move(record)));
}

// Goes through S() and not Used(), so installing a table does not settle is_first before the first
// report.
void GameSendLose::SetSendLoseDic(std::shared_ptr<StepTable> table) { S()._loseConstDic = std::move(table); }

void GameSendLose::SetSendLoseDicCopy(const StepTable& table) { SetSendLoseDic(std::make_shared<StepTable>(table)); }

std::string GameSendLose::GetStepNameByStep(const std::string& step) {
  const auto& table = S()._loseConstDic;
  if (!table) return " ";
  const auto it = table->find(step);
  return it == table->end() ? " " : it->second;
}

std::int32_t GameSendLose::AddgetServerTime(GetServerTime source) {
  S().getServerTime.emplace_back(S().nextSource, std::move(source));
  // Returns the handle just stored and then moves on: the first source gets 1, the next 2.
  // Removing a source does not free its number.
  return S().nextSource++;
}

void GameSendLose::RemovegetServerTime(std::int32_t handle) {
  // An unknown handle removes nothing. The others keep their order, so after the last source is
  // removed the one before it answers.
  std::erase_if(S().getServerTime, [handle](const auto& entry) { return entry.first == handle; });
}

std::string GameSendLose::GetSTD() {
  // Only the last source counts: if it is an empty function, the earlier ones are not tried.
  if (S().getServerTime.empty() || !S().getServerTime.back().second) return "0000-00-00";
  const std::int32_t seconds = S().getServerTime.back().second();
  if (seconds <= 0) return "0000-00-00";
  // Widened to 64 bits before the multiplication, because 1700000000 * 1000 does not fit in 32
  // bits.
  const platform::LocalDateTime date = platform::WallClock::At(std::int64_t{seconds} * 1000).local;
  return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

platform::LocalDateTime GameSendLose::GetTime(std::int64_t unixSeconds) {
  // Takes the local time of the epoch and adds the seconds, so the zone offset of 1970 applies to
  // every result. At eight hours ahead, 3600 gives 09:00 on 1 January 1970.
  return platform::LocalDateTime::FromMilliseconds(platform::WallClock::At(0).LocalMilliseconds() + unixSeconds * 1000);
}

// Handles start at 1 again, so one obtained before the reset may later name a different source.
void GameSendLose::Reset() { S() = State{}; }

}  // namespace kova
