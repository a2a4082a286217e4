// The update service's check reply: parsed as the client parses it, read into its record, and
// every address it names turned into the local file name the downloader would write. The
// record must keep its promises (one entry per list element, signs of 32 lower-case hexadecimal
// digits, the first bad number named) and an accepted file name never leaves the download
// folder; anything else aborts.
#include <cstdlib>
#include <string>
#include <string_view>

#include "boot/update/http_loader_vo.h"
#include "boot/update/update_reply.h"
#include "fuzz/fuzz_target.h"
#include "platform/json.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

void CheckAddress(const std::string& url) {
  Require(!kova::IsAcceptedAddress(url, false) || kova::IsAcceptedAddress(url, true));
  const std::string name = kova::HttpLoaderVO::FileNameOf(url);
  if (!kova::HttpLoaderVO::IsSafeFileName(name)) return;
  Require(!name.empty() && name != "." && name != "..");
  Require(name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos);
}

}  // namespace

KOVA_FUZZ_TARGET(update_reply) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kova::platform::Json json = kova::platform::ParseJson(text, "GetAgentConfig.php");
  const kova::UpdateReply reply = kova::ReadUpdateReply(json);
  const bool hasList = json.is_object() && json.contains("UpdateList") && !json.at("UpdateList").is_null();
  Require((reply.list != kova::UpdateReply::List::Absent) == hasList);
  Require((reply.list == kova::UpdateReply::List::Array) == (hasList && json.at("UpdateList").is_array()));
  Require(reply.list == kova::UpdateReply::List::Array ? reply.entries.size() == json.at("UpdateList").size()
                                                        : reply.entries.empty());
  CheckAddress(reply.newPacket);
  CheckAddress(reply.newPacket2);
  for (const kova::UpdateEntry& entry : reply.entries) {
    if (entry.sign) {
      Require(entry.sign->size() == 32 && entry.sign->find_first_not_of("0123456789abcdef") == std::string::npos);
    }
    const char* bad = entry.BadNumber();
    Require(bad == nullptr ? entry.size && entry.version : std::string_view(bad) == (entry.size ? "version" : "size"));
    CheckAddress(entry.url);
    CheckAddress(entry.url2);
  }
}
