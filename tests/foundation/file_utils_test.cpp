/*
 * Tests FileUtils against real files in temporary folders: loading, folder creation, deletion,
 * directory walks, path and list texts, typed parsing, deep copies and the routine that reads a
 * path or URL. Two fixtures carry the shared state. Files gives the synchronous calls a scratch
 * folder on top of the captured logger, while ReadingFiles works on an engine, because the read
 * routine needs a host object and, for URLs, stepped frames. Log lines are part of the expected
 * results, so their texts contain the time 09:05:03:7 that the base fixture sets.
 */
#include "foundation/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "platform/reflection.h"

namespace kova {
namespace {

namespace fs = std::filesystem;
using platform::TypeDesc;
using platform::Value;
using platform::ValueKind;
using testing::FreshEngine;
using testing::FreshLogger;

// Parent folders are made first because an ofstream does not create them and would fail without a
// word.
void Write(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  // Binary mode keeps marks and line ends byte for byte. The temporary stream closes at the end of
  // the statement, so the file is complete before the next call reads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Keeps the order of the input, so comparing the result also checks the order of the walk. The
// generic form has forward slashes on every platform and matches literals such as "a/one.txt".
std::vector<std::string> Relative(const std::vector<std::string>& paths, const fs::path& base) {
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(fs::relative(p, base).generic_string());
  return out;
}

// The logger's data folder is a different one from dir_, so log files cannot turn up in the walks
// and deletions tested here.
class Files : public FreshLogger {
 protected:
  // A search from the end limited to position 0 matches a prefix only: "Error" finds lines that
  // start with "[Error]", not lines that mention it further on.
  std::vector<std::string> Lines(std::string_view level) const {
    std::vector<std::string> found;
    for (const auto& line : captured_.Lines()) {
      if (line.rfind("[" + std::string(level) + "]", 0) == 0) found.push_back(line);
    }
    return found;
  }
  std::string P(const std::string& relative) const { return (dir_ / relative).string(); }

  platform::testing::TempFolder dir_;
};

TEST_F(Files, ReadsFilesWholeAndDecodesByteOrderMarks) {
  Write(dir_ / "plain.txt", "text");
  Write(dir_ / "utf8.txt", "\xEF\xBB\xBF文字");
  // The mark FF FE announces low byte first, so U+6587 is stored as 87 65. The next file holds the
  // same two units high byte first, and both must decode to the same text.
  Write(dir_ / "utf16le.txt", std::string("\xFF\xFE\x87\x65\x57\x5B", 6));
  Write(dir_ / "utf16be.txt", std::string("\xFE\xFF\x65\x87\x5B\x57", 6));
  EXPECT_EQ(FileUtils::LoadFileToString(P("plain.txt")), "text");
  EXPECT_EQ(FileUtils::LoadFileToString(P("utf8.txt")), "文字");
  EXPECT_EQ(FileUtils::LoadFileToString(P("utf16le.txt")), "文字");
  EXPECT_EQ(FileUtils::LoadFileToString(P("utf16be.txt")), "文字");
  EXPECT_EQ(FileUtils::LoadFileToString(P("missing.txt")), "");
  EXPECT_EQ(FileUtils::LoadFileToByte(P("plain.txt")), (std::vector<std::uint8_t>{'t', 'e', 'x', 't'}));
  // The byte loader tells a missing file from an empty one by returning no value; the text loader
  // gives an empty text for a missing file.
  EXPECT_EQ(FileUtils::LoadFileToByte(P("missing.txt")), std::nullopt);
  // The size is that on disk, mark included: 3 bytes of mark plus two characters of 3 bytes each
  // make 9.
  EXPECT_EQ(FileUtils::GetFileSize(P("utf8.txt")), 9);
  EXPECT_EQ(FileUtils::GetFileSize(P("missing.txt")), 0);
  // Missing files were asked for three times above, and none of those calls may log an error.
  EXPECT_TRUE(Lines("Error").empty());

  fs::create_directories(dir_ / "folder");
  // A folder exists but cannot be read as a file, so it counts as a failure, unlike a missing
  // path.
  EXPECT_THROW(FileUtils::LoadFileToString(P("folder")), platform::IOException);
  EXPECT_EQ(Lines("Error").size(), 1u);  // logged, then raised

  // The distinct tail after 10000 equal bytes would expose a copy that stopped early or lost a
  // last partial block.
  std::istringstream input(std::string(10000, 'c') + "end");
  std::ostringstream output;
  FileUtils::CopyMem(input, output);
  EXPECT_EQ(output.str(), std::string(10000, 'c') + "end");
}

TEST_F(Files, CreateDirectoryMakesTheFolderOfAFilePath) {
  // Backslashes count as separators here whatever the platform uses. The last part has an
  // extension, so it is taken for a file name and only a/b is made.
  FileUtils::CreateDirectory(dir_.Path().string() + "\\a\\b\\c.txt");
  EXPECT_TRUE(fs::is_directory(dir_ / "a/b"));
  EXPECT_FALSE(fs::exists(dir_ / "a/b/c.txt"));
  FileUtils::CreateDirectory(P("d/e.f/g"));  // no extension in the last part: all of it
  EXPECT_TRUE(fs::is_directory(dir_ / "d/e.f/g"));
  FileUtils::CreateDirectory(P("d/e.f/g"));  // already there
  // A bare file name leaves no folder part to create, which is an argument error rather than a
  // silent success.
  EXPECT_THROW(FileUtils::CreateDirectory("c.txt"), platform::ArgumentException);
  // A regular file now stands where a parent folder would be needed, so the creation itself fails.
  Write(dir_ / "file", "x");
  EXPECT_THROW(FileUtils::CreateDirectory(P("file/sub")), platform::IOException);
}

TEST_F(Files, DeleteFiltersByExtensionAndKeepsFolders) {
  for (const char* name : {"a.txt", "b.log", "noext", "sub/c.txt", "sub/d.log", "sub/deeper/e.txt"}) {
    Write(dir_ / "root" / name, "x");
  }
  // Not deep: a.txt goes, while sub/c.txt has the same extension and must survive.
  FileUtils::Delete(P("root"), std::vector<std::string>{".txt"}, false);
  EXPECT_FALSE(fs::exists(dir_ / "root/a.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "root/b.log"));
  EXPECT_TRUE(fs::exists(dir_ / "root/sub/c.txt"));
  // The second entry selects files without an extension. The walk is deep this time, so it reaches
  // sub/deeper, and d.log stays because its extension is not listed.
  FileUtils::Delete(P("root"), std::vector<std::string>{".txt", ""}, true);
  EXPECT_FALSE(fs::exists(dir_ / "root/noext"));
  EXPECT_FALSE(fs::exists(dir_ / "root/sub/deeper/e.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "root/sub/d.log"));
  // Without a list every file matches. Folders are still kept, even those left empty.
  FileUtils::Delete(P("root"), std::nullopt, true);
  EXPECT_FALSE(fs::exists(dir_ / "root/sub/d.log"));
  EXPECT_TRUE(fs::is_directory(dir_ / "root/sub/deeper"));
  // A missing root is accepted quietly; an exception here would fail the test.
  FileUtils::Delete(P("missing"), std::nullopt, true);

  // Walks do not follow a link out of the folder.
  Write(dir_ / "outside/keep.txt", "x");
  fs::create_directory_symlink(dir_ / "outside", dir_ / "root/link");
  // A deep delete without a filter is the widest one possible, so keep.txt survives only if the
  // walk stops at the link.
  FileUtils::Delete(P("root"), std::nullopt, true);
  EXPECT_TRUE(fs::exists(dir_ / "outside/keep.txt"));
  // Following the link would list keep.txt here, so the empty result covers the reading walk as
  // well.
  EXPECT_TRUE(FileUtils::GetFiles(P("root"), std::nullopt, true, std::nullopt, false).empty());

  FileUtils::DelFile(P("root/missing.txt"));
  // Unlike Delete, this removes the folders too. The link goes with the tree but its target stays,
  // and the second call below finds nothing and must not throw.
  FileUtils::DelDir(P("root"));
  EXPECT_FALSE(fs::exists(dir_ / "root"));
  EXPECT_TRUE(fs::exists(dir_ / "outside/keep.txt"));
  FileUtils::DelDir(P("root"));
}

// A folder's own files come before those of its sub folders, and siblings come in name order. That
// is why b/skip.meta precedes b/c/three.txt in the deep case, though it is written later.
TEST_F(Files, GetFilesWalksTheFolderThenItsSubFolders) {
  for (const char* name : {"top.lua", "top.txt", "a/one.txt", "a/two.json", "b/c/three.txt", "b/skip.meta"}) {
    Write(dir_ / "tree" / name, "x");
  }
  // This tree has no file at its top level, which the cases asking for the first match need.
  Write(dir_ / "bare" / "a/x.txt", "x");
  const std::string tree = P("tree");
  struct Case {
    const char* name;
    std::string dir;
    FileUtils::Extensions ext;
    bool deep;
    FileUtils::Extensions exclude;
    // Stops at the first match among the starting folder's own files. In "tree" that gives top.txt
    // alone, although a/one.txt matches too; without an own match, a deep walk returns all the
    // deeper ones.
    bool first;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"own files", tree, std::nullopt, false, std::nullopt, false, {"top.lua", "top.txt"}},
      {"deep", tree, std::nullopt, true, std::nullopt, false,
       {"top.lua", "top.txt", "a/one.txt", "a/two.json", "b/skip.meta", "b/c/three.txt"}},
      {"by extension", tree, std::vector<std::string>{".txt"}, true, std::nullopt, false,
       {"top.txt", "a/one.txt", "b/c/three.txt"}},
      {"excluded", tree, std::nullopt, true, std::vector<std::string>{".meta", ".json"}, false,
       {"top.lua", "top.txt", "a/one.txt", "b/c/three.txt"}},
      {"first of the own files", tree, std::vector<std::string>{".txt"}, true, std::nullopt, true, {"top.txt"}},
      {"first, but no own match: every deeper match", P("bare"), std::vector<std::string>{".txt"}, true, std::nullopt,
       true, {"a/x.txt"}},
      {"first, not deep, no own match", P("bare"), std::nullopt, false, std::nullopt, true, {}},
      {"missing folder", P("none"), std::nullopt, true, std::nullopt, false, {}},
  };
  for (const Case& c : cases) {
    const auto files = FileUtils::GetFiles(c.dir, c.ext, c.deep, c.exclude, c.first);
    EXPECT_EQ(Relative(files, c.dir), c.expected) << c.name;
  }
  // Only direct sub folders are listed, so b/c is absent.
  EXPECT_EQ(Relative(FileUtils::GetCurDirs(tree), tree), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(FileUtils::GetCurDirs(P("none")).empty());
}

TEST_F(Files, PathTexts) {
  EXPECT_EQ(FileUtils::GetDirectoryName("a/b/c.txt"), "a/b");
  // A path without a separator has no directory part and throws, whereas GetFileName below returns
  // such a text whole.
  EXPECT_THROW(FileUtils::GetDirectoryName("c.txt"), platform::ArgumentException);
  EXPECT_EQ(FileUtils::GetFileName("a/b/c.txt", '/'), "c.txt");
  EXPECT_EQ(FileUtils::GetFileName("c.txt", '/'), "c.txt");
  // Only the last extension is cut: ".gz" goes, ".tar" stays, and the dot in the folder b.c plays
  // no part.
  EXPECT_EQ(FileUtils::GetFilePathoutExt("a/b.c/d.tar.gz"), "a/b.c/d.tar");
  EXPECT_THROW(FileUtils::GetFilePathoutExt("noext"), platform::ArgumentException);
  EXPECT_EQ(FileUtils::GetFileNameOutExt("ui/login.prefab", '/'), "login");
  // The last argument is the index where the search starts. The text has "b" at 2 and 4, so a
  // start of 0 replaces the one at 2 and a start of 3 the one at 4.
  EXPECT_EQ(FileUtils::ReplaceFirst("a-b-b", "b", "c", 0), "a-c-b");
  EXPECT_EQ(FileUtils::ReplaceFirst("a-b-b", "b", "c", 3), "a-b-c");
  EXPECT_EQ(FileUtils::ReplaceFirst("a-b-b", "x", "c", 0), "a-b-b");
  // Start 3 lies beyond the length of 2, which throws instead of counting as no match.
  EXPECT_THROW(FileUtils::ReplaceFirst("ab", "b", "c", 3), platform::ArgumentOutOfRangeException);
}

TEST_F(Files, ListAndMapTexts) {
  // Outer blanks are dropped, but the empty middle entry keeps its place, so positions in the list
  // stay meaningful.
  EXPECT_EQ(FileUtils::ParseList(" x,,y ", ','), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_TRUE(FileUtils::ParseList("", ',').empty());
  EXPECT_TRUE(FileUtils::ParseList(std::nullopt, ',').empty());

  // Traced by index: 0 stores a as 1, 1 has no separator and is warned about, 2 repeats a and is
  // warned about while the first value stays, 3 is empty and skipped silently, 4 stores c.
  const std::string text = "a:1,b,a:2,,c:3";
  EXPECT_EQ(FileUtils::ParseMap(text, ':', ','), (FileUtils::TextMap{{"a", "1"}, {"c", "3"}}));
  EXPECT_EQ(Lines("Warning"),
            (std::vector<std::string>{"[Warning](09:05:03:7)-KeyValuePair are not match: b, index 1 of " + text + ".",
                                      "[Warning](09:05:03:7)-Key a already exist, index 2 of " + text + "."}));
  EXPECT_TRUE(FileUtils::ParseMap(std::nullopt, ':', ',').empty());
}

TEST_F(Files, GetValueConvertsTextsByType) {
  const TypeDesc int32 = TypeDesc::Of<std::int32_t>();
  struct Case {
    const char* name;
    FileUtils::Text text;
    TypeDesc type;
    std::string expected;  // the value's kind and text, or the failure's kind
  };
  // Integers are parsed as decimal numbers and rounded to the nearest, ties to even, so 2.5 gives
  // 2 and 3.5 gives 4. An absent integer is 0, but an empty one is a format error. For truth
  // values the text "false" still gives True, as "0" is the one text here that gives False. An
  // unsupported type yields Nil, not an exception.
  const Case cases[] = {
      {"half to even down", "2.5", int32, "Int32 2"},
      {"half to even up", "3.5", int32, "Int32 4"},
      {"negative", "-1.5", int32, "Int32 -2"},
      {"absent integer", std::nullopt, int32, "Int32 0"},
      {"empty integer", "", int32, "FormatException"},
      {"out of range", "3000000000", int32, "ArgumentOutOfRangeException"},
      {"unsigned", "3000000000", TypeDesc::Of<std::uint32_t>(), "UInt32 3000000000"},
      {"unsigned negative", "-1", TypeDesc::Of<std::uint32_t>(), "ArgumentOutOfRangeException"},
      {"64-bit", "1e12", TypeDesc::Of<std::int64_t>(), "Int64 1000000000000"},
      {"float", "0.5", TypeDesc::Of<float>(), "Float 0.5"},
      {"double word", "x", TypeDesc::Of<double>(), "FormatException"},
      {"truth empty", "", TypeDesc::Of<bool>(), "Bool True"},
      {"truth zero", "0", TypeDesc::Of<bool>(), "Bool False"},
      {"truth other", "false", TypeDesc::Of<bool>(), "Bool True"},
      {"text", "abc", TypeDesc::Of<std::string>(), "String abc"},
      {"absent text", std::nullopt, TypeDesc::Of<std::string>(), "Nil "},
      {"no type", "1", TypeDesc{}, "Nil "},
      {"other type", "1", TypeDesc::Of<std::int16_t>(), "Nil "},
  };
  // Success and failure are folded into one text, so a single table covers both. An exception from
  // outside the platform's hierarchy is not caught and fails the test.
  for (const Case& c : cases) {
    std::string outcome;
    try {
      const Value v = FileUtils::GetValue(c.text, c.type);
      outcome = std::string(platform::KindName(v.Kind())) + " " + v.ToText();
    } catch (const platform::Exception& e) {
      outcome = e.KindName();
    }
    EXPECT_EQ(outcome, c.expected) << c.name;
  }
  // Commas separate the elements and each is converted to the element type. In the map below a
  // colon separates key from value, and "1" becomes the double 1.0 because the mapped type is
  // double.
  const Value list = FileUtils::GetValue("1,2", TypeDesc::Of<std::vector<std::int32_t>>());
  EXPECT_EQ(list, Value(Value::List{Value(1), Value(2)}));
  const Value map = FileUtils::GetValue("a:1,b:2.5", TypeDesc::Of<std::map<std::string, double>>());
  EXPECT_EQ(map, Value(Value::Map{{Value("a"), Value(1.0)}, {Value("b"), Value(2.5)}}));
}

// The next field makes the type refer to itself, so a deep copy must follow it; its null default
// ends the chain.
struct Note {
  std::string text = "n";
  std::vector<std::int32_t> marks{1};
  std::shared_ptr<Note> next;
};

TEST_F(Files, CollectionHelpersAndDeepCopies) {
  EXPECT_EQ(FileUtils::ToList<int>(std::vector<int>{3, 1}), (std::vector<int>{3, 1}));
  // The first occurrence of each value decides its place, so the result is not sorted.
  EXPECT_EQ((FileUtils::Distinct<int>(std::vector<int>{3, 1, 3, 2, 1})), (std::vector<int>{3, 1, 2}));
  const std::map<std::string, std::shared_ptr<Note>> notes{{"a", std::make_shared<Note>()}};
  EXPECT_EQ(FileUtils::Get(&notes, std::string("a")), notes.at("a"));
  EXPECT_NE(FileUtils::Get(&notes, std::string("b")), nullptr);  // a new Note
  EXPECT_NE(FileUtils::Get<decltype(notes)>(nullptr, "a"), nullptr);
  // Unlike Get, which makes a new object for a missing key or a null map, this returns the null
  // pointer.
  EXPECT_EQ(FileUtils::GetValueOrDefault(notes, std::string("b")), nullptr);
  EXPECT_EQ(FileUtils::GetDefaultValue<int>(), 0);

  // Clone accepts registered types only, so this has to run before the copy below.
  platform::Types::Register<Note>("Kova.Test.Note", "FoundationTests")
      .Field("text", &Note::text)
      .Field("marks", &Note::marks)
      .Field("next", &Note::next);
  auto head = std::make_shared<Note>();
  head->next = std::make_shared<Note>();
  // Differs from the default "n", so finding it in the copy proves the field was copied and not
  // just default-built.
  head->next->text = "second";
  const Value copy = FileUtils::Clone(platform::ToValue(head));
  auto* cloned = copy.AsObject<Note>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_NE(cloned, head.get());
  ASSERT_NE(cloned->next, nullptr);
  // Different addresses show that the nested object was duplicated, not shared with the source.
  EXPECT_NE(cloned->next, head->next);
  EXPECT_EQ(cloned->next->text, "second");
  EXPECT_EQ(cloned->marks, head->marks);
  EXPECT_EQ(FileUtils::Clone(Value()), Value());

  struct Unregistered {};
  Unregistered plain;
  try {
    FileUtils::Clone(platform::ToValue(&plain));
    // Without this line a call that threw nothing would pass, since the checks sit in the handler.
    // The handler is written out because it inspects the message and the parameter name.
    ADD_FAILURE() << "an unregistered type was copied";
  } catch (const platform::ArgumentException& e) {
    EXPECT_EQ(e.Message(), "The type must be serializable.");
    EXPECT_EQ(e.ParamName(), "source");
  }
}

class ReadingFiles : public FreshEngine {
 protected:
  // Runs ReadFileStrWithStandardPath on the host; the texts it called back with.
  std::vector<std::string> Read(const std::string& path) {
    // Shared ownership keeps the list alive for the callback even if the wait below gives up and
    // this function returns before the routine ends.
    auto texts = std::make_shared<std::vector<std::string>>();
    host_->StartRoutine(FileUtils::ReadFileStrWithStandardPath(path, [texts](const std::string& t) { texts->push_back(t); }));
    EXPECT_TRUE(StepUntil([texts] { return !texts->empty(); })) << path;
    // Two more frames give a wrongly repeated callback the chance to run; it would show as a
    // second text.
    StepFrames(2);
    return *texts;
  }
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> errors;
    for (const auto& line : captured_.Lines()) {
      if (line.rfind("[Error]", 0) == 0) errors.push_back(line);
    }
    return errors;
  }
};

TEST_F(ReadingFiles, LocalFilesAreReadInTheFirstStepAndAMissingOneGivesAnEmptyText) {
  Write(folders_.writable / "depends.json", "{}");
  std::vector<std::string> texts;
  // Started directly rather than through Read, which steps frames and would hide a late callback.
  host_->StartRoutine(FileUtils::ReadFileStrWithStandardPath((folders_.writable / "depends.json").string(),
                                                             [&texts](const std::string& t) { texts.push_back(t); }));
  EXPECT_EQ(texts, std::vector<std::string>{"{}"});  // before any frame

  const std::string missing = (folders_.writable / "missing.json").string();
  // The callback still runs when the read fails, so a caller waiting for it is not left hanging;
  // the failure itself shows only in the log.
  EXPECT_EQ(Read(missing), std::vector<std::string>{""});
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  // Compares the start of the line only, leaving the rest of the error text open.
  EXPECT_EQ(errors[0].rfind("[Error](09:05:03:7)-ReadFileStrWithStandardPath失败 Url:" + missing + "，Error:cannot read", 0),
            0u)
      << errors[0];
}

TEST_F(ReadingFiles, UrlsAreReadThroughTheUrlReaderOverLaterFrames) {
  Write(folders_.shipped / "json/alias.json", "[\"a\"]");
  // The file written to the shipped folder is reached through the package URL, so this takes the
  // URL branch and needs stepped frames.
  const std::string url = platform::Application::PackageUrl() + "/json/alias.json";
  EXPECT_EQ(Read(url), std::vector<std::string>{"[\"a\"]"});
  EXPECT_TRUE(ErrorLines().empty());

  const std::string missing = platform::Application::PackageUrl() + "/json/none.json";
  EXPECT_EQ(Read(missing), std::vector<std::string>{""});
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("[Error](09:05:03:7)-ReadFileStrWithStandardPath失败 Url:" + missing + "，Error:", 0), 0u)
      << errors[0];
}

TEST_F(ReadingFiles, BuiltInResourcesAreReadAndReleased) {
  // The resource is stored with its .txt extension but loaded by a name without it, relative to
  // the folder set next.
  Write(folders_.appData / "builtin/texts/hello.txt", "hello");
  platform::Resources::SetBuiltinFolder(folders_.appData / "builtin");
  EXPECT_EQ(FileUtils::LoadResToString("texts/hello"), "hello");
  EXPECT_EQ(FileUtils::LoadResToString("texts/none"), "");
}

}  // namespace
}  // namespace kova
