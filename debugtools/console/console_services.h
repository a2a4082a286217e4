// The addresses of the three services the console uploads to, from the shipped configuration:
//   "ConsoleLogAddress"        client-log service base (the form goes to base + its path),
//   "ConsoleEventLogAddress"   event-log service (port 41600 when the address names none),
//   "ConsoleFileStoreAddress"  file-storage service (port 61121 when the address names none).
// Each is scheme://host[:port]. An address is usable when it is https, or http in debug builds;
// an unusable one is empty here and its upload fails. Read on the main thread; the result is
// plain data an upload worker may keep.
#pragma once

#include <string>

namespace kova::Assets::Script::Module::DebugConsole {

struct ConsoleServices {
  static constexpr int kEventLogPort = 41600;
  static constexpr int kFileStorePort = 61121;

  std::string clientLogUrl;   // the form's address
  std::string eventLogUrl;    // picture documents
  std::string fileUploadUrl;  // screenshots
  std::string fileStoreRoot;  // scheme://host:port of the stored files' links

  static ConsoleServices FromConfig();
  // Where a stored file is reachable ("" when the file store is unusable).
  std::string FileLink(const std::string& fileName) const;
};

}  // namespace kova::Assets::Script::Module::DebugConsole
