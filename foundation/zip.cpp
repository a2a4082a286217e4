/*
 * Unpacks an archive in two passes: ResolveAll gives every entry its place under the target
 * folder, then the entries are unpacked one by one in the same order. Exceptions on the way are
 * turned into text by LogFailure, so the log and the error callback carry the same message.
 */
#include "foundation/zip.h"

#include <fmt/format.h>

#include <filesystem>

#include "foundation/callback.h"
#include "foundation/glog.h"
#include "foundation/unzip_target.h"
#include "platform/codec/zip_reader.h"

namespace kova {
namespace {

// The error line of a failure, and its message.
std::string LogFailure(const std::exception_ptr& failure) {
  const std::string message = DescribeFailure(failure).message;
  GLog::Error(fmt::format("解压报错:{0}", message), true);
  return message;
}

void TellError(const Zip::ErrorCallback& errorCallback, const std::string& message) {
  // Callbacks default to empty, and calling an empty std::function throws.
  if (!errorCallback) return;
  try {
    errorCallback(message);
  } catch (...) {
    // Only logged: this can run inside UnZip's own handler, where a second exception would escape
    // to the caller.
    LogFailure(std::current_exception());
  }
}

}  // namespace

void Zip::UnZip(const std::string& zipFilePathName, const std::string& unZipDir,
                const ProcessCallBack& processCallBack, const CompleteCallBack& completeCallBack,
                const ErrorCallback& errorCallback, platform::Flush flush) {
  GLog::Info(fmt::format("解压文件:{0}\n 到目录:{1}", zipFilePathName, unZipDir));
  std::error_code ignored;
  // The error_code overload does not throw, so a path that cannot be queried is reported as
  // missing, as is a folder.
  if (!std::filesystem::is_regular_file(zipFilePathName, ignored)) {
    const std::string message = fmt::format("解压失败，文件不存在:{0}", zipFilePathName);
    GLog::Error(message, true);
    TellError(errorCallback, message);
    return;
  }
  std::vector<std::string> fileNames;
  try {
    {
      platform::ZipReader reader(zipFilePathName);
      const detail::UnzipTarget target(unZipDir);
      const std::vector<detail::UnzipPlace> places = target.ResolveAll(reader);
      const auto total = static_cast<std::int64_t>(reader.Entries().size());
      for (std::size_t i = 0; i < places.size(); ++i) {
        // places[i] belongs to Entries()[i], so both must keep the same order.
        const platform::ZipEntry& entry = reader.Entries()[i];
        if (!places[i].isFolder) fileNames.push_back(entry.name);
        target.Unpack(reader, entry, places[i], SIZE, flush);
        // Three entries report (3,1), (3,2), (3,3); a throw from this callback ends the unzip as a
        // failure.
        if (processCallBack) processCallBack(total, static_cast<std::int64_t>(i) + 1);
      }
    }  // the archive is closed here, before the outcome
    GLog::Info(fmt::format("解压文件完成:{0}\n 到目录:{1}", zipFilePathName, unZipDir));
  } catch (...) {
    TellError(errorCallback, LogFailure(std::current_exception()));
    return;
  }
  // Outside the try above, so a throwing completion callback does not also trigger the error
  // callback.
  if (!completeCallBack) return;
  try {
    completeCallBack(fileNames);
  } catch (...) {
    LogFailure(std::current_exception());
  }
}

}  // namespace kova
