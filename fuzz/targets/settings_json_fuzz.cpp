// Configuration and settings JSON: the order-keeping parser, the script values made from it,
// the device file and the signing settings.
#include <string_view>

#include "foundation/signing_settings.h"
#include "fuzz/fuzz_target.h"
#include "platform/app/system_info.h"
#include "platform/json.h"

KOVA_FUZZ_TARGET(settings_json) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const kova::platform::Json json = kova::platform::ParseJson(text, "syscfg.json");
    kova::platform::JsonToValue(json);
    kova::platform::DumpJson(json);
  } catch (const kova::platform::Exception&) {
  }
  try {
    kova::platform::SystemInfo::Parse(text);
  } catch (const kova::platform::Exception&) {
  }
  kova::SigningSettings::Apply(text);
}
