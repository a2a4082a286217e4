/*
 * Builds the upload addresses from configuration. Origin reduces each setting to a bare origin or
 * "", and FromConfig appends a service path only to a non-empty origin, so an unusable setting
 * leaves its address empty instead of a lone path.
 */
#include "debugtools/console/console_services.h"

#include "boot/update/update_reply.h"
#include "debugtools/console/console_texts.h"
#include "foundation/system_config.h"

namespace kova::Assets::Script::Module::DebugConsole {

namespace {

// scheme://host[:port] with the default port added when the address has none; trailing
// slashes dropped. "" for an address the build may not use.
std::string Origin(std::string address, int defaultPort) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  // With trailing slashes already dropped, a bare scheme has become "https:" and is refused here.
  // Whatever passes therefore contains "://" with text after it, which the search below needs.
  if (!IsAcceptedAddress(address, SystemConfig::IsDebug())) return {};
  const std::size_t hostStart = address.find("://") + 3;
  const std::size_t pathStart = address.find('/', hostStart);
  if (pathStart != std::string::npos) return {};  // an origin holds no path
  const std::string host = address.substr(hostStart);
  const bool bracketed = !host.empty() && host.front() == '[';
  const std::size_t colon = host.rfind(':');
  // Colons inside brackets belong to an IPv6 host: in "[::1]" the last colon comes before "]", so
  // there is no port, while in "[::1]:80" it comes after.
  const bool hasPort = colon != std::string::npos && (!bracketed || colon > host.find(']'));
  if (defaultPort > 0 && !hasPort) address += ":" + std::to_string(defaultPort);
  return address;
}

}  // namespace

ConsoleServices ConsoleServices::FromConfig() {
  namespace T = ConsoleTexts;
  ConsoleServices services;
  // A default port of 0 leaves the address without one.
  const std::string clientLog = Origin(SystemConfig::GetSysCfg("ConsoleLogAddress"), 0);
  if (!clientLog.empty()) services.clientLogUrl = clientLog + T::kClientLogPath;
  const std::string eventLog = Origin(SystemConfig::GetSysCfg("ConsoleEventLogAddress"), kEventLogPort);
  if (!eventLog.empty()) services.eventLogUrl = eventLog + T::kEventLogPath;
  services.fileStoreRoot = Origin(SystemConfig::GetSysCfg("ConsoleFileStoreAddress"), kFileStorePort);
  if (!services.fileStoreRoot.empty()) services.fileUploadUrl = services.fileStoreRoot + T::kFileUploadPath;
  return services;
}

std::string ConsoleServices::FileLink(const std::string& fileName) const {
  return fileStoreRoot.empty() ? std::string() : fileStoreRoot + ConsoleTexts::kFileLinkPath + fileName;
}

}  // namespace kova::Assets::Script::Module::DebugConsole
