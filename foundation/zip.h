// Zip: the unpacker of the update's diff packages. UnZip runs on the calling thread (boot runs
// it on a pool thread) and so do its callbacks: a caller posts what they learn to the main thread.
// Every unzip ends in exactly one outcome: the completion callback, or the error callback with
// the failure's message (a missing or unreadable archive included). It never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace kova {

class Zip {
 public:
  // Bytes per copy step: an entry is never held in memory whole.
  static constexpr std::size_t SIZE = 2048;

  using ProcessCallBack = std::function<void(std::int64_t total, std::int64_t done)>;
  using CompleteCallBack = std::function<void(const std::vector<std::string>& fileNames)>;
  using ErrorCallback = std::function<void(const std::string& message)>;

  // Unpacks every entry into `unZipDir` in archive order (folders made as needed, files replaced
  // whole), calling `processCallBack` (entry count, entries done) after each entry, folder
  // entries included, then `completeCallBack` with the stored names of the file entries. Every
  // name is checked before anything is written (see unzip_target.h): a hostile archive writes
  // nothing. A failure is logged as "解压报错:<message>" and goes to `errorCallback`; entries
  // unpacked before it stay. A failing completion callback is logged the same way only.
  // `flush` Now flushes each file to the disk as it is written; Later leaves that to the caller's
  // one platform::FlushFileSystem after its last unzip (many small files unzip far faster so).
  static void UnZip(const std::string& zipFilePathName, const std::string& unZipDir,
                    const ProcessCallBack& processCallBack = {}, const CompleteCallBack& completeCallBack = {},
                    const ErrorCallback& errorCallback = {}, platform::Flush flush = platform::Flush::Now);
};

}  // namespace kova
