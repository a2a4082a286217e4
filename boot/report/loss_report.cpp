/*
 * Builds a report's header and its enclosing document; the application key is read when the header
 * is made, so a header made before the signing settings are loaded keeps an empty one.
 */
#include "boot/report/loss_report.h"

#include "foundation/signing_settings.h"

namespace kova {

platform::Json LossReport::Header(std::string_view logType) {
  platform::Json header = platform::Json::object();
  header["app_id"] = kAppId;
  header["log_type"] = logType;
  header["app_key"] = SigningSettings::IsLoaded() ? SigningSettings::AppKey() : std::string();
  header["v"] = "v1";
  return header;
}

platform::Json LossReport::Wrap(const platform::Json& header, platform::Json record) {
  platform::Json report = platform::Json::object();
  report["headers"] = header;
  report["logs"] = platform::Json::array({std::move(record)});
  return report;
}

}  // namespace kova
