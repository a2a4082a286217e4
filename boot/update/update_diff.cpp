// The diff-package road of UpdateManager: the size confirmation, the downloads, the unzips in
// "UpdateList" order (one at a time on a pool thread, each after its MD5 matched the reply's
// "sign", its files not flushed one by one), then one flush of the resource folder's file system,
// the saved version and the emptied download folder.
#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "boot/update/http_mass_load.h"
#include "boot/update/update_manager.h"
#include "foundation/boot_services.h"
#include "foundation/file_utils.h"
#include "foundation/glog.h"
#include "foundation/json_util.h"
#include "foundation/lang_util_first.h"
#include "foundation/loop_manager.h"
#include "foundation/md5_util.h"
#include "foundation/system_config.h"
#include "foundation/zip.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kova {

// The argument is in bytes despite its name. Below 1048576 it shows whole KB, so 524288 gives 512;
// from there on MB with one decimal, so 1572864 gives 1.5MB. Under the default rounding mode
// halves go to the even neighbour: 2560 bytes is 2.5 and shows as 2.
std::string UpdateManager::AutoKbOrMb(double kb) {
  if (kb < 1048576) return fmt::format("{}KB", std::nearbyint(kb / 1024));
  return fmt::format("{}MB", std::nearbyint(kb / 1048576 * 10) / 10);
}

void UpdateManager::CheckDiffNetWork(const platform::Json& jsonData, const UpdateReply& reply) {
  std::filesystem::create_directories(SystemConfig::DownPath());
  // An absent list, and one that is no array, cannot be counted: the flow goes no further.
  if (reply.list != UpdateReply::List::Array) {
    GLog::Error("[更新]回复的UpdateList不是列表");
    return JsonUtil::JsonException("UpdateList", &jsonData);
  }
  // An empty list means there is nothing to fetch, so the game starts and the saved version is not
  // touched.
  if (reply.entries.empty()) return CallEnterGame();
  // Every entry's numbers are checked before the confirmation.
  std::int64_t total = 0;
  for (std::size_t i = 0; i < reply.entries.size(); ++i) {
    // BadNumber returns the name of the offending field, or null when the numbers are fine.
    // Reading the optional size below relies on this check having passed.
    if (const char* bad = reply.entries[i].BadNumber()) {
      GLog::Error(std::string("[更新]差异包的字段不是整数：") + bad);
      return JsonUtil::JsonException(bad, &jsonData.at("UpdateList").at(i));
    }
    total += *reply.entries[i].size;
  }
  const std::string text = FileUtils::ReplaceFirst(
      LangUtilFirst::GetLang("检测到新差异包更新，总大小为{0}，需要更新后才能进行游戏。\n建议使用WIFI网络下载新版本。"),
      "{0}", AutoKbOrMb(static_cast<double>(total)), 0);
  Ask(text, ForCheck(_checkId, [jsonData, reply](UpdateManager& m) { m.DownDiffPackage(jsonData, reply); }), &Quit);
}

void UpdateManager::DownDiffPackage(const platform::Json& jsonData, const UpdateReply& reply) {
  Screens().showBottom();
  StartLoopCheckNetWork();
  Step(HttpMassLoad::IsWiFi() ? "10402" : "10403");
  Step("10405");
  const platform::Json& list = jsonData.at("UpdateList");
  const std::size_t count = reply.entries.size();
  Step("10404");
  // A retry comes through here again, so the unzip position and the package list start over
  // together; indexes held by the new handlers refer to this list.
  _packages.clear();
  _nextUnzip = 0;
  _unzipping = false;
  // Every entry is checked before the first download: a bad one fails the whole list.
  for (std::size_t i = 0; i < count; ++i) {
    const UpdateEntry& entry = reply.entries[i];
    const std::string& url = Required(entry.url, "url", list.at(i));
    const std::string& url2 = Required(entry.url2, "url2", list.at(i));
    if (!entry.sign || !IsAllowedAddress(url) || (!url2.empty() && !IsAllowedAddress(url2))) {
      GLog::Error("[更新]差异包地址或sign不可用：" + url);
      return DiffPackageError();
    }
    // The version defaults to 0, which can never win the maximum taken at the end. The local path
    // comes from the task once its addresses are set.
    Package package;
    package.sign = *entry.sign;
    package.version = entry.version.value_or(0);
    package.task = std::make_shared<HttpLoaderVO>();
    package.task->SetMainAndExtraUrl(url, url2);
    package.recordedPath = package.task->localPath();
    _packages.push_back(std::move(package));
  }
  const std::uint64_t id = _checkId;
  for (std::size_t i = 0; i < _packages.size(); ++i) {
    auto& task = _packages[i].task;
    task->onProgress = [id](float rate, std::string slab, std::string size) {
      ForCheck(id, [&](UpdateManager& m) { m.OnProgress(rate, slab, size); })();
    };
    // Counts from one for display: index 1 of 3 packages shows "2/3".
    task->mLab = std::to_string(i + 1) + "/" + std::to_string(count);
    task->md5 = _packages[i].sign;
    task->onFail = [id](std::shared_ptr<HttpLoaderVO>) { ForCheck(id, [](UpdateManager& m) { m.DiffPackageError(); })(); };
    // The handler carries the index, not the task, so the task does not hold itself alive.
    // ForCheck keeps an index from an older check away from a rebuilt list.
    task->onComplete = ForCheck(id, [i](UpdateManager& m) { m.OnDiffPackageItemComplete(i); });
    HttpMassLoad::Load(task);
  }
  if (HttpMassLoad::IsPauseState()) HttpMassLoad::Resume();
}

void UpdateManager::OnProgress(float rate, const std::string&, const std::string& size) {
  _lastUpdateTime = LoopManager::now();
  Screens().showProgress(rate, LangUtilFirst::GetLang("正在下载资源：") + size, 0);
}

// Marks one package as ready and lets UnZipNext decide whether its turn has come. A completed
// download whose file is missing stops here with a retry prompt, and is never marked as
// downloaded.
void UpdateManager::OnDiffPackageItemComplete(std::size_t index) {
  Package& package = _packages.at(index);
  const std::string fileName = package.task->localPath();
  if (!std::filesystem::exists(fileName)) {
    _downLoadErrorFlag = true;
    CloseLoopCheckNetWork();
    GLog::Error("下载异常：文件下载完毕后本地却找不到：" + fileName);
    return Ask(LangUtilFirst::GetLang("下载差异包异常，是否重新下载"),
                          ForCheck(_checkId, [](UpdateManager& m) { m.Retry(); }), &Quit);
  }
  if (_downLoadErrorFlag) GLog::Error("下载异常恢复：" + fileName);
  package.downloadedPath = fileName;
  package.downloaded = true;
  UnZipNext();
}

// Holds the list order whatever order the downloads finish in. If package 1 arrives before package
// 0, this returns because package 0 is not ready; once 0 has arrived and been unpacked, OnUnzipped
// calls again and package 1 starts.
void UpdateManager::UnZipNext() {
  if (_unzipping || _nextUnzip >= _packages.size() || !_packages[_nextUnzip].downloaded) return;
  UnZipFile(_nextUnzip);
}

void UpdateManager::UnZipFile(std::size_t index) {
  CloseLoopCheckNetWork();
  GLog::Info("========================");
  const std::string tip = LangUtilFirst::GetLang("正在解压游戏数据");
  Screens().setLoadLabel(tip);
  const std::string folder = SystemConfig::ResPathPackOut();
  std::filesystem::create_directories(folder);
  _unzipping = true;
  // The pool thread gets copies of everything it needs, so it never reads the manager or
  // _packages. Anything that touches them goes back to the main thread through post.
  const std::uint64_t id = _checkId;
  const std::string path = _packages[index].downloadedPath;
  const std::string sign = _packages[index].sign;
  LoopManager::RunAsync([id, index, path, sign, folder, tip] {
    // Joins two guards: the action runs on the main thread, and there ForCheck drops it if another
    // check has begun or the manager is gone.
    const auto post = [id](std::function<void(UpdateManager&)> action) {
      LoopManager::RunOnMainThread(ForCheck(id, std::move(action)));
    };
    // Nothing from the network is unpacked before it matched the reply's signature.
    const auto digest = Md5Util::BuildFileMd5(path);
    // A file that cannot be hashed is treated like a mismatch. The comparison is exact, so the
    // sign has to match the digest in letter case as well.
    if (!digest || *digest != sign) return post([path](UpdateManager& m) { m.PackageCheckFailed(path); });
    Zip::UnZip(
        path, folder,
        [post, tip](std::int64_t count, std::int64_t done) {
          // The text is built on the worker thread and moved into the action; 3 of 10 done gives
          // the tip followed by "3/10".
          post([text = tip + std::to_string(done) + "/" + std::to_string(count)](UpdateManager&) {
            Screens().setLoadLabel(text);
          });
        },
        [post, index](const std::vector<std::string>&) {
          post([index](UpdateManager& m) {
            GLog::Info("下载完毕");
            m.OnUnzipped(index);
          });
        },
        [post](const std::string& message) {
          // The unzip flag stays set after a failure, so no later package starts while the alert,
          // whose button quits, is up.
          post([message](UpdateManager&) {
            BootServices::ShowAlert("解压资源失败:" + message, &Quit, {}, "确定", "取消", true,
                                    platform::TextAnchor::MiddleCenter);
          });
        },
        // One flush of the whole resource folder comes before the version is saved; a client
        // killed before it repeats the unzip at the next start.
        platform::Flush::Later);
  });
}

void UpdateManager::PackageCheckFailed(const std::string& path) {
  _unzipping = false;
  GLog::Error("[更新]差异包MD5与sign不符：" + path);
  // The rejected file is removed before the retry prompt, so the next attempt cannot pick it up
  // again.
  FileUtils::DelFile(path);
  DiffPackageError();
}

void UpdateManager::OnUnzipped(std::size_t index) {
  _packages.at(index).unzipped = true;
  _unzipping = false;
  // Moves on only after a successful unzip. With three packages, the third call raises the
  // position from 2 to 3, which equals the size and finishes the update.
  ++_nextUnzip;
  if (_nextUnzip == _packages.size()) return OnDiffPackageAllComplete();
  UnZipNext();
}

void UpdateManager::OnDiffPackageAllComplete() {
  CloseLoopCheckNetWork();
  std::int32_t version = 0;
  // The highest version wins regardless of list order: 12, 15 and 14 save 15.
  for (const Package& package : _packages) version = std::max(version, package.version);
  try {
    // The order matters: a saved version states that the resources are on disk, so a failed flush
    // leaves before saving it. The downloads are deleted last, when they are no longer needed.
    platform::FlushFileSystem(SystemConfig::ResPathPackOut());
  } catch (const platform::IOException& e) {
    GLog::Error(std::string("[更新]解压的资源写不到磁盘：") + e.what());
    return DiffPackageError();
  }
  SystemConfig::SaveResVersion(std::to_string(version));
  Step("10406");
  GLog::Info("--->保存版本号：" + std::to_string(version));
  FileUtils::Delete(SystemConfig::DownPath(), std::nullopt, true);
  CallEnterGame();
}

void UpdateManager::DiffPackageError() {
  CloseLoopCheckNetWork();
  Step("10408");
  // One failed package ends the whole list: the remaining downloads are dropped without callbacks
  // before the player is asked.
  HttpMassLoad::Clear();
  Ask(LangUtilFirst::GetLang("下载差异包异常，是否重新下载"),
                 ForCheck(_checkId, [](UpdateManager& m) { m.Retry(); }), &Quit);
}

}  // namespace kova
