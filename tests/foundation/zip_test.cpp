/*
 * Builds archives in a temporary folder, unpacks them and compares the files, callbacks and log
 * lines that result. The fixture's helper records what each callback received, so a test can check
 * that an unzip ends either in one completion or in one error. Entries that point outside the
 * target are checked against the whole temporary folder, which shows anything written beside the
 * target. The last test covers the streaming unpacker, which reports a refused entry by throwing
 * instead of through a callback.
 */
#include "foundation/zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "foundation/file_utils.h"
#include "foundation/unzip_target.h"
#include "platform/codec.h"

namespace kova {
namespace {

namespace fs = std::filesystem;
using testing::FreshLogger;

std::string ReadText(const fs::path& path) {
  // Binary mode keeps line ends untranslated, so the bytes compare exactly.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything below `folder`, relative and sorted, folders with a trailing "/".
std::vector<std::string> Tree(const fs::path& folder) {
  std::vector<std::string> found;
  // The iterator would throw on a folder that does not exist, so such a folder counts as empty.
  if (!fs::exists(folder)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // The generic form uses "/" on every platform, which lets the expected lists be written once.
    found.push_back(fs::relative(entry.path(), folder).generic_string() + (entry.is_directory() ? "/" : ""));
  }
  // Directory iteration has no fixed order.
  std::sort(found.begin(), found.end());
  return found;
}

// What one UnZip reported.
struct Outcome {
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  std::vector<std::vector<std::string>> completions;
  std::vector<std::string> errors;
};

class Unzipping : public FreshLogger {
 protected:
  Outcome UnZip(const fs::path& archive, Zip::CompleteCallBack complete = {}) {
    // The callbacks refer to this local, so they must all have run by the time Zip::UnZip returns.
    Outcome outcome;
    Zip::UnZip(
        archive.string(), target_.string(),
        [&outcome](std::int64_t total, std::int64_t done) { outcome.progress.emplace_back(total, done); },
        complete ? complete
                 : Zip::CompleteCallBack([&outcome](const std::vector<std::string>& names) {
                     outcome.completions.push_back(names);
                   }),
        [&outcome](const std::string& message) { outcome.errors.push_back(message); });
    return outcome;
  }
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> errors;
    for (const auto& line : captured_.Lines()) {
      if (line.rfind("[Error]", 0) == 0) errors.push_back(line);
    }
    return errors;
  }

  // Has to be declared before the two paths below, because members are initialised in this order
  // and both paths are built from it.
  platform::testing::TempFolder root_;
  fs::path target_ = root_ / "unpacked";
  fs::path archive_ = root_ / "patch.zip";
};

TEST_F(Unzipping, UnpacksNestedFoldersWithProgressAndCompletesWithTheFileNames) {
  {
    // The writer is closed, and its block ended, before unpacking starts, so that the archive on
    // disk is complete.
    platform::ZipWriter zip(archive_);
    zip.AddFolder("res");
    zip.AddFolder("res/ui");
    zip.AddFile("res/ui/main.json", std::string_view("{\"a\":1}"));
    zip.AddFile("res/lua.ab", std::string(5000, 'x'));
    zip.AddFile("version.txt", std::string_view("120"));
    zip.Close();
  }
  fs::create_directories(target_);
  // The old text is longer than the new "120", so leftover bytes would show if the file were not
  // cut to its new length.
  std::ofstream(target_ / "version.txt") << "an older, longer version text";

  const Outcome outcome = UnZip(archive_);
  // Folder entries count too: two folders and three files make a total of 5, while the completion
  // list names the three files only.
  EXPECT_EQ(outcome.progress,
            (std::vector<std::pair<std::int64_t, std::int64_t>>{{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}));
  ASSERT_EQ(outcome.completions.size(), 1u);
  EXPECT_EQ(outcome.completions[0], (std::vector<std::string>{"res/ui/main.json", "res/lua.ab", "version.txt"}));
  EXPECT_TRUE(outcome.errors.empty());
  EXPECT_EQ(Tree(target_), (std::vector<std::string>{"res/", "res/lua.ab", "res/ui/", "res/ui/main.json",
                                                     "version.txt"}));
  EXPECT_EQ(ReadText(target_ / "res/ui/main.json"), "{\"a\":1}");
  EXPECT_EQ(ReadText(target_ / "res/lua.ab"), std::string(5000, 'x'));
  EXPECT_EQ(ReadText(target_ / "version.txt"), "120");

  const auto lines = captured_.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[Info](09:05:03:7)-解压文件:" + archive_.string() + "\n 到目录:" + target_.string());
  EXPECT_EQ(lines[1], "[Info](09:05:03:7)-解压文件完成:" + archive_.string() + "\n 到目录:" + target_.string());
}

TEST_F(Unzipping, EntriesThatWouldLeaveTheFolderFailTheUnzipAndWriteNothing) {
  const fs::path outside = root_ / "outside";
  // The folder really exists, so an entry that slipped through to it would leave a visible file
  // instead of failing for want of a folder.
  fs::create_directories(outside);
  struct Case {
    const char* name;
    std::string entry;
    bool symlink = false;
  };
  // The sibling case guards against comparing paths as plain text: ".../unpacked-evil" begins with
  // ".../unpacked" but is a different folder. The link is refused for being a link, with no later
  // entry needed to write through it.
  const Case cases[] = {
      {"parent step", "../evil.txt"},
      {"parent step after a folder", "res/../../evil.txt"},
      {"parent step with backslashes", "..\\outside\\evil.txt"},
      {"absolute name", (outside / "evil.txt").string()},
      {"absolute name with a backslash", "\\evil.txt"},
      {"drive", "C:/evil.txt"},
      {"prefix sibling of the target", "../unpacked-evil/evil.txt"},
      {"symbolic link", "link", true},
  };
  for (const Case& c : cases) {
    fs::remove_all(target_);
    {
      platform::ZipWriter zip(archive_);
      // Its absence afterwards proves that all names are checked before the first file is written.
      zip.AddFile("good.txt", std::string_view("fine"));  // before the hostile entry
      if (c.symlink) {
        zip.AddSymlink(c.entry, "../outside");
      } else {
        zip.AddFile(c.entry, std::string_view("evil"));
      }
      zip.Close();
    }
    // Clears the lines of earlier cases, so that exactly one error can be expected per case.
    captured_.Clear();
    const Outcome outcome = UnZip(archive_);
    ASSERT_EQ(outcome.errors.size(), 1u) << c.name;
    EXPECT_NE(outcome.errors[0].find(c.entry), std::string::npos) << c.name << ": " << outcome.errors[0];
    EXPECT_TRUE(outcome.completions.empty()) << c.name;
    EXPECT_TRUE(outcome.progress.empty()) << c.name;
    EXPECT_TRUE(Tree(target_).empty()) << c.name;  // checked before anything was written
    // The target was removed at the top of the loop, so "unpacked/" in this list was created by
    // the refused unzip itself, and it is empty.
    EXPECT_EQ(Tree(root_.Path()), (std::vector<std::string>{"outside/", "patch.zip", "unpacked/"})) << c.name;
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].rfind("[Error](09:05:03:7)-解压报错:Zip entry ", 0), 0u) << errors[0];
  }
}

TEST_F(Unzipping, ALinkAlreadyInTheFolderIsNotFollowedOut) {
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  fs::create_directories(target_);
  // The link is on disk and not in the archive. "res/x.txt" looks harmless as a name, so only a
  // look at the real folders on the way can stop it.
  fs::create_directory_symlink(outside, target_ / "res");
  // Alone, and after an entry whose own folder was checked: every folder on the way is checked.
  const std::vector<std::vector<std::string>> archives = {{"res/x.txt"}, {"a/first.txt", "res/x.txt", "a/after.txt"}};
  for (const auto& names : archives) {
    SCOPED_TRACE(names.size());
    {
      platform::ZipWriter zip(archive_);
      for (const auto& name : names) zip.AddFile(name, std::string_view("x"));
      zip.Close();
    }
    const Outcome outcome = UnZip(archive_);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors[0].find("res/x.txt"), std::string::npos) << outcome.errors[0];
    EXPECT_TRUE(Tree(outside).empty());
    // Unpacking stops at the refused entry. Nothing is asserted about "a/first.txt", which comes
    // before it.
    EXPECT_FALSE(fs::exists(target_ / "a/after.txt"));
  }
}

TEST_F(Unzipping, FilesOfEverySizeArriveWholeInFoldersVisitedAgain) {
  // Sizes around the copy block and the write size, in folders visited, left and visited again.
  const std::pair<const char*, std::size_t> files[] = {
      {"a/empty", 0},       {"a/one", 1},          {"b/block", Zip::SIZE},     {"b/write", detail::UnzipTarget::kWriteBytes - 1},
      {"a/exact", detail::UnzipTarget::kWriteBytes}, {"c/d/over", detail::UnzipTarget::kWriteBytes + 1},
      {"a/large", 200001},  {"top", 70000}};
  // The content depends on both position and file: with seed 1, byte 0 is 7 and byte 1 is 138. The
  // i / 977 term shifts the pattern as it goes, so it does not simply repeat every 251 bytes and a
  // misplaced block is likely to show.
  const auto bytes = [](std::size_t size, std::size_t seed) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 131 + seed * 7 + i / 977) % 251);
    return text;
  };
  {
    platform::ZipWriter zip(archive_);
    for (std::size_t i = 0; i < std::size(files); ++i) zip.AddFile(files[i].first, bytes(files[i].second, i));
    zip.Close();
  }
  // The second round unpacks over the files of the first, so it covers replacing existing files as
  // well as the other flush mode.
  for (const platform::Flush flush : {platform::Flush::Now, platform::Flush::Later}) {
    std::vector<std::string> errors;
    bool completed = false;
    Zip::UnZip(
        archive_.string(), target_.string(), {}, [&](const std::vector<std::string>&) { completed = true; },
        [&](const std::string& message) { errors.push_back(message); }, flush);
    ASSERT_TRUE(completed);
    // The message is evaluated only when the check fails, so errors[0] is not touched while the
    // list is empty.
    ASSERT_TRUE(errors.empty()) << errors[0];
    for (std::size_t i = 0; i < std::size(files); ++i) {
      EXPECT_EQ(ReadText(target_ / files[i].first), bytes(files[i].second, i)) << files[i].first;
    }
  }
}

TEST_F(Unzipping, NamesThatStayInsideAreUnpacked) {
  {
    platform::ZipWriter zip(archive_);
    // The step back cancels "res", so the file lands at the top and no "res" folder is made.
    zip.AddFile("res/../inside.txt", std::string_view("a"));
    // Backslashes separate folders here, on every platform: the result is win/style/name.txt.
    zip.AddFile("win\\style\\name.txt", std::string_view("b"));
    zip.AddFile("\\folder\\", std::string_view(""));  // a folder entry with a leading backslash
    zip.Close();
  }
  const Outcome outcome = UnZip(archive_);
  EXPECT_TRUE(outcome.errors.empty()) << outcome.errors[0];
  EXPECT_EQ(Tree(target_), (std::vector<std::string>{"folder/", "inside.txt", "win/", "win/style/",
                                                     "win/style/name.txt"}));
  ASSERT_EQ(outcome.completions.size(), 1u);
  // Completion reports the names as the archive spells them, not the resolved paths, and leaves
  // out the folder entry.
  EXPECT_EQ(outcome.completions[0], (std::vector<std::string>{"res/../inside.txt", "win\\style\\name.txt"}));
}

TEST_F(Unzipping, EveryUnzipEndsInExactlyOneOutcome) {
  // A missing archive and a file that is no archive both reach the error callback.
  Outcome missing = UnZip(root_ / "missing.zip");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors[0], "解压失败，文件不存在:" + (root_ / "missing.zip").string());
  EXPECT_TRUE(missing.completions.empty());

  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // unzip opens the file.
  std::ofstream(archive_) << "not a zip archive";
  const Outcome damaged = UnZip(archive_);
  EXPECT_EQ(damaged.errors.size(), 1u);
  EXPECT_TRUE(damaged.completions.empty());

  // A failing completion callback is logged, and the error callback stays silent.
  {
    platform::ZipWriter zip(archive_);
    zip.AddFile("a.txt", std::string_view("a"));
    zip.Close();
  }
  captured_.Clear();
  // Completion has already been called when it throws. Calling the error callback as well would
  // report two outcomes for one unzip, so the failure goes to the log alone.
  const Outcome failing =
      UnZip(archive_, [](const std::vector<std::string>&) { throw platform::InvalidOperationException("late"); });
  EXPECT_TRUE(failing.errors.empty());
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("[Error](09:05:03:7)-解压报错:late\n", 0), 0u) << errors[0];

  // A failing progress callback fails the unzip through the error callback alone.
  Outcome stopped;
  // Called directly because the fixture's helper always installs its own progress recorder.
  Zip::UnZip(
      archive_.string(), target_.string(), [](std::int64_t, std::int64_t) { throw platform::IOException("stop"); },
      [&stopped](const std::vector<std::string>& names) { stopped.completions.push_back(names); },
      [&stopped](const std::string& message) { stopped.errors.push_back(message); });
  EXPECT_EQ(stopped.errors, std::vector<std::string>{"stop"});
  EXPECT_TRUE(stopped.completions.empty());

  // No callbacks at all is fine.
  Zip::UnZip(archive_.string(), target_.string());
  // With no error callback, a missing archive must still return normally; an escaping exception
  // would fail the test.
  Zip::UnZip((root_ / "missing.zip").string(), target_.string());
}

TEST_F(Unzipping, TheStreamingUnpackerChecksNamesAndDropsALeadingFolderBackslash) {
  {
    platform::ZipWriter zip(archive_);
    zip.AddFile("\\assets\\", std::string_view(""));
    zip.AddFile("assets/x.txt", std::string_view("x"));
    zip.Close();
  }
  // The target folder comes first here and the archive second, the reverse of Zip::UnZip.
  FileUtils::DecompressToDirectory(target_.string(), archive_.string());
  // The entry with the leading backslash and the file's own folder end up as one "assets/".
  EXPECT_EQ(Tree(target_), (std::vector<std::string>{"assets/", "assets/x.txt"}));

  {
    platform::ZipWriter zip(archive_);
    zip.AddFile("../evil.txt", std::string_view("evil"));
    zip.Close();
  }
  EXPECT_THROW(FileUtils::DecompressToDirectory(target_.string(), archive_.string()), platform::IOException);
  EXPECT_FALSE(fs::exists(root_ / "evil.txt"));

  captured_.Clear();
  // A missing archive is logged and the call returns, whereas the entry refused above throws.
  FileUtils::DecompressToDirectory(target_.string(), (root_ / "none.zip").string());
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("[Error](09:05:03:7)-Zip not found: " + (root_ / "none.zip").string() + "\n", 0), 0u);
}

}  // namespace
}  // namespace kova
