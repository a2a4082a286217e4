/*
 * Gathers stateless helpers for files, folders, paths, delimited text and values. The folder walks
 * share Listing, which gives entries in sorted order, and ExtensionOf with Holds, which decide on
 * filters; text read from disk or a URL goes through DecodeText to become UTF-8. GetValue builds
 * on ParseList and ParseMap and calls itself for elements, keys and map values, and Clone copies a
 * value tree through CloneAt. Several helpers answer a missing file or folder with an empty
 * result, while a failure on an existing one throws or is logged.
 */
#include "foundation/file_utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "foundation/callback.h"
#include "foundation/glog.h"
#include "foundation/md5_util.h"
#include "foundation/number_text.h"
#include "foundation/signing_settings.h"
#include "foundation/time_util.h"
#include "foundation/unzip_target.h"
#include "foundation/zip.h"
#include "platform/app/url_reader.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/reflection.h"
#include "platform/text.h"

namespace kova {
namespace fs = std::filesystem;

using platform::TypeDesc;
using platform::Value;
using platform::ValueKind;

namespace {

constexpr std::size_t kCopyBlock = 4096;
constexpr int kMaxCloneDepth = platform::kMaxJsonDepth;

[[noreturn]] void FailIo(std::string_view what, const fs::path& path, const std::error_code& error) {
  throw platform::IOException(fmt::format("{} {}: {}", what, path.string(), error.message()));
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Path.GetExtension's rule: from the last "." of the file name on; "" without one or for a
// name ending in ".".
std::string ExtensionOf(std::string_view fileName) {
  // "a.tar.gz" gives ".gz", ".profile" gives the whole ".profile", and "name." gives nothing.
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == fileName.size()) return {};
  return std::string(fileName.substr(dot));
}

// Entries need the leading dot and the same case: ".txt" matches, "txt" does not. A null list
// holds nothing, so callers that read null as "no filter" test for it first.
bool Holds(const FileUtils::Extensions& list, const std::string& extension) {
  return list && std::find(list->begin(), list->end(), extension) != list->end();
}

// The folder's files, or its sub-folders, in name order. A link to a folder is neither: walks
// never leave the folder they were given (a link can lead anywhere, even back to itself).
std::vector<fs::path> Listing(const fs::path& folder, bool folders) {
  std::vector<fs::path> found;
  std::error_code error;
  // The increment overwrites error, so an entry whose type cannot be read is just skipped; only a
  // failure to open the folder or to advance ends the walk and throws below.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const bool isFolder = it->is_directory(error);
    // The type tests follow links, so a link to a file is listed as a file and only a link to a
    // folder needs the extra check.
    const bool take = folders ? isFolder && !it->is_symlink(error) : !isFolder && it->is_regular_file(error);
    if (take) found.push_back(it->path());
  }
  if (error) FailIo("cannot list", folder, error);
  // Directory order is unspecified; sorting makes walks repeatable and fixes which match GetFiles
  // returns first.
  std::sort(found.begin(), found.end());
  return found;
}

// Text bytes as UTF-8: a UTF-8 mark dropped, UTF-16 with its mark converted.
std::string DecodeText(std::string bytes) {
  const auto starts = [&bytes](std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; };
  if (starts("\xEF\xBB\xBF")) return bytes.substr(3);
  const bool little = starts("\xFF\xFE");
  if (little || starts("\xFE\xFF")) {
    std::u16string units;
    // Starts behind the two mark bytes and drops a lone last byte. The bytes FF FE 41 00 give low
    // 0x41 and high 0x00, the unit for "A".
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto low = static_cast<unsigned char>(bytes[little ? i : i + 1]);
      const auto high = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
      units.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    return platform::Utf16ToUtf8(units);
  }
  return bytes;
}

std::string ReadTextFile(const std::string& path) { return DecodeText(platform::ReadWholeFile(path)); }


// A number rounded half to even into the integer type of `kind`.
Value RoundedInteger(FileUtils::Text text, ValueKind kind) {
  // A null text keeps this 0, while a text that is no number throws.
  double number = 0;
  if (text) {
    const auto parsed = detail::ParseDecimalNumber(*text);
    if (!parsed) throw platform::FormatException(fmt::format("\"{}\" is not a number", *text));
    number = std::nearbyint(*parsed);  // the default rounding mode: half to even
  }
  // The upper bound is 2 to the power of the type's value bits and is itself excluded, because the
  // largest 64-bit values have no exact double: Int64 tests number < 2^63, Int32 number <
  // 2147483648. The argument high only lends its type. A NaN fails the comparisons and so counts
  // as out of range.
  const auto inRange = [number](auto low, auto high) {
    return number >= static_cast<double>(low) && number < std::ldexp(1.0, std::numeric_limits<decltype(high)>::digits);
  };
  // The range is tested before each cast because converting a double that does not fit the integer
  // type is undefined behaviour.
  bool fits = false;
  Value result;
  switch (kind) {
    case ValueKind::Int32:
      fits = inRange(std::numeric_limits<std::int32_t>::min(), std::int32_t{});
      if (fits) result = Value(static_cast<std::int32_t>(number));
      break;
    case ValueKind::UInt32:
      fits = inRange(0u, std::uint32_t{});
      if (fits) result = Value(static_cast<std::uint32_t>(number));
      break;
    case ValueKind::Int64:
      fits = inRange(std::numeric_limits<std::int64_t>::min(), std::int64_t{});
      if (fits) result = Value(static_cast<std::int64_t>(number));
      break;
    // UInt64 lands here: GetValue, the one caller, passes no kind but the four integer ones of
    // this switch.
    default:
      fits = inRange(0ull, std::uint64_t{});
      if (fits) result = Value(static_cast<std::uint64_t>(number));
      break;
  }
  if (!fits) {
    throw platform::ArgumentOutOfRangeException(
        fmt::format("\"{}\" is outside the range of {}", text ? *text : "", platform::KindName(kind)), "value");
  }
  return result;
}

// Copies lists, maps and reflected objects recursively and returns the other kinds as they are.
// Nothing records what was already copied, so an object reached by two paths becomes two objects,
// and one that contains itself recurses until the depth limit throws.
Value CloneAt(const Value& source, int depth) {
  if (depth > kMaxCloneDepth) throw platform::InvalidOperationException("Clone: the value is nested too deeply");
  switch (source.Kind()) {
    case ValueKind::List: {
      Value::List copy;
      for (const Value& element : source.AsList()) copy.push_back(CloneAt(element, depth + 1));
      return Value(std::move(copy));
    }
    case ValueKind::Map: {
      Value::Map copy;
      for (const auto& [key, element] : source.AsMap()) copy.emplace_back(CloneAt(key, depth + 1), CloneAt(element, depth + 1));
      return Value(std::move(copy));
    }
    case ValueKind::Object: {
      const platform::TypeInfo* type = platform::Types::Of(source.AsObjectBox()->Class());
      // The break leads to the throw at the end: the class has no type information, cannot be
      // created, or the box holds no object.
      if (type == nullptr || !type->CanCreate() || source.AsObjectBox()->Get() == nullptr) break;
      Value copy = type->Create();
      for (const platform::FieldInfo* field : type->Fields()) {
        // Static fields belong to the class, not to the copy. A single read-only instance field
        // makes the whole clone fail.
        if (field->IsStatic()) continue;
        if (field->IsReadOnly()) throw platform::ArgumentException("The type must be serializable.", "source");
        field->Set(platform::Target(copy), CloneAt(field->Get(platform::Target(source)), depth + 1));
      }
      return copy;
    }
    default:
      return source;
  }
  throw platform::ArgumentException("The type must be serializable.", "source");
}

}  // namespace

// Builds the query and the text to be signed in one pass, so both hold the parameters in the same
// order. For url "u" and a=1, b=2 the address is "u?a=1&b=2&time=T&md5=M", where M is the MD5 of
// the sign, T and "#a|1#b|2". The stamp is taken once because the address must carry the very time
// that was hashed.
std::string FileUtils::FormatRouterUrl(const std::string& url, const TextMap& Params) {
  const std::string stamp = TimeUtil::TimeStamp();
  std::string signedText = SigningSettings::RouterUrlSign() + stamp;
  std::string address = url + "?";
  for (std::size_t i = 0; i < Params.size(); ++i) {
    const auto& [key, value] = Params[i];
    if (i > 0) address += '&';
    address += key + "=" + value;
    signedText += "#" + key + "|" + value;
  }
  return address + "&time=" + stamp + "&md5=" + Md5Util::CreateMd5(signedText);
}

std::optional<std::vector<std::uint8_t>> FileUtils::LoadFileToByte(const std::string& fileName) {
  // Lets a caller tell a missing file (nullopt) from an empty one (an empty vector).
  if (!Exists(fileName)) return std::nullopt;
  const std::string bytes = platform::ReadWholeFile(fileName);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::string FileUtils::LoadFileToString(const std::string& fileName) {
  // Absence is not logged; a file that exists but cannot be read is logged and the exception
  // passed on.
  if (!Exists(fileName)) return {};
  try {
    return ReadTextFile(fileName);
  } catch (const std::exception& e) {
    GLog::Error(e.what(), true);
    throw;
  }
}

std::string FileUtils::LoadResToString(const std::string& fileName) {
  auto* asset = platform::Resources::Load<platform::TextAsset>(fileName);
  if (asset == nullptr) return {};
  std::string text = asset->text();
  // The text was copied out above, since the asset is gone after this call.
  platform::Object::DestroyImmediate(asset);
  return text;
}

void FileUtils::CopyMem(std::istream& input, std::ostream& outPut) {
  char buffer[kCopyBlock];
  for (;;) {
    // A short last block sets the stream's fail state yet still delivers bytes, so gcount decides
    // and not the state: 5000 bytes come as 4096, then 904, then 0, which ends the loop.
    input.read(buffer, kCopyBlock);
    const std::streamsize n = input.gcount();
    if (n <= 0) break;
    outPut.write(buffer, n);
  }
  outPut.flush();
}

// A last segment with an extension is taken for a file name and cut off: "a/b/c.txt" creates
// "a/b/", and "a/v1.2" creates only "a/". A path without one is created whole. A bare "c.txt"
// leaves no folder part and throws.
void FileUtils::CreateDirectory(std::string_view path) {
  std::string folder(path);
  std::replace(folder.begin(), folder.end(), '\\', '/');
  const std::size_t slash = folder.rfind('/');
  const std::string_view last = std::string_view(folder).substr(slash == std::string::npos ? 0 : slash + 1);
  if (!ExtensionOf(last).empty()) {
    if (slash == std::string::npos) {
      throw platform::ArgumentException(fmt::format("{} names a file and no folder", path), "path");
    }
    folder.resize(slash + 1);
  }
  if (!IsFolder(folder)) platform::CreateFolders(folder);
}

std::int64_t FileUtils::GetFileSize(const std::string& fileName) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(fileName, error);
  // A missing file measures 0; a path that exists but cannot be measured throws.
  if (error) {
    if (!Exists(fileName)) return 0;
    FailIo("cannot measure", fileName, error);
  }
  return static_cast<std::int64_t>(size);
}

// Removes files only, so the folders themselves stay, even when emptied. A null filter takes every
// file; isDeep repeats the same filter in each sub-folder, where links to folders are not entered.
void FileUtils::Delete(const std::string& srcDir, const Extensions& filterExts, bool isDeep) {
  if (!IsFolder(srcDir)) return;
  for (const fs::path& file : Listing(srcDir, false)) {
    if (!filterExts || Holds(filterExts, ExtensionOf(file.filename().string()))) DelFile(file.string());
  }
  if (!isDeep) return;
  for (const fs::path& folder : Listing(srcDir, true)) Delete(folder.string(), filterExts, true);
}

void FileUtils::DelDir(const std::string& dir) {
  if (!IsFolder(dir)) return;
  std::error_code error;
  fs::remove_all(dir, error);
  if (error) FailIo("cannot delete", dir, error);
}

void FileUtils::DelFile(const std::string& file) {
  std::error_code error;
  // The link test lets a broken link, or one to a folder, be deleted as a link; a real folder is
  // left alone. Any error from these tests is overwritten by remove, which does not count a file
  // that has vanished meanwhile as a failure.
  if (!fs::is_regular_file(file, error) && !fs::is_symlink(file, error)) return;
  fs::remove(file, error);
  if (error) FailIo("cannot delete", file, error);
}

std::vector<std::string> FileUtils::GetFiles(const std::string& dirPath, const Extensions& extNames, bool isDeep,
                                             const Extensions& excludeExts, bool firstReturn) {
  std::vector<std::string> files;
  if (!IsFolder(dirPath)) return files;
  for (const fs::path& file : Listing(dirPath, false)) {
    const std::string extension = ExtensionOf(file.filename().string());
    // Exclusion wins: an extension in both lists is left out. A null list on either side switches
    // that test off.
    if ((!excludeExts || !Holds(excludeExts, extension)) && (!extNames || Holds(extNames, extension))) {
      std::string name = file.string();
      std::replace(name.begin(), name.end(), '\\', '/');
      files.push_back(std::move(name));
      if (firstReturn) return files;
    }
  }
  if (!isDeep) return files;
  // A folder's own files come before those of its sub-folders, and each sub-folder is finished
  // before the next begins.
  for (const fs::path& folder : Listing(dirPath, true)) {
    std::vector<std::string> below = GetFiles(folder.string(), extNames, true, excludeExts, false);
    files.insert(files.end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
  }
  return files;
}

std::vector<std::string> FileUtils::GetCurDirs(const std::string& dirPath) {
  std::vector<std::string> folders;
  if (!IsFolder(dirPath)) return folders;
  for (const fs::path& folder : Listing(dirPath, true)) folders.push_back(folder.string());
  return folders;
}

// The parameters are taken by value because the routine can be suspended while a URL loads, and a
// reference could then outlive the caller's argument. A path containing "://" is awaited as a
// request; any other is read as a file without suspending.
platform::Routine FileUtils::ReadFileStrWithStandardPath(std::string path, std::function<void(const std::string&)> onCom) {
  std::string text;
  if (path.find("://") != std::string::npos) {
    const auto request = platform::UrlReader::Read(path);
    // A named awaitable: GCC 12 destroys a temporary one that owns captures twice.
    const platform::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    if (request->Result().Ok()) {
      text = DecodeText(request->Result().Text());
    } else {
      GLog::Error(fmt::format("ReadFileStrWithStandardPath失败 Url:{0}，Error:{1}", path, request->Result().error), true);
    }
  } else {
    try {
      text = ReadTextFile(path);
    } catch (...) {
      const std::string reason = DescribeFailure(std::current_exception()).message;
      GLog::Error(fmt::format("ReadFileStrWithStandardPath失败 Url:{0}，Error:{1}", path, reason), true);
    }
  }
  // Reached after a failed read too, with an empty text, so the callback alone cannot tell a
  // failure from an empty file.
  if (onCom) onCom(text);
}

void FileUtils::DecompressToDirectory(const std::string& targetPath, const std::string& zipFilePath) {
  std::error_code error;
  if (!fs::is_regular_file(zipFilePath, error)) {
    GLog::Error("Zip not found: " + zipFilePath, true);
    return;
  }
  DecompressToDirectory(std::make_unique<platform::ZipReader>(zipFilePath), targetPath);
}

void FileUtils::DecompressToDirectory(std::unique_ptr<platform::ZipReader> source, const std::string& targetPath) {
  if (!source) throw platform::ArgumentNullException("No archive to unpack", "source");
  const detail::UnzipTarget target(targetPath);
  // Places are worked out for the whole archive before the first entry is unpacked, so an
  // exception here comes before any entry is written. Place i belongs to entry i, which the loop
  // below relies on.
  const std::vector<detail::UnzipPlace> places = target.ResolveAll(*source);
  for (std::size_t i = 0; i < places.size(); ++i) {
    target.Unpack(*source, source->Entries()[i], places[i], Zip::SIZE);
  }
}

std::string FileUtils::GetDirectoryName(std::string_view fileName) {
  // Only "/" separates: "a/b/c.txt" gives "a/b", and "/c.txt" gives an empty text.
  const std::size_t slash = fileName.rfind('/');
  if (slash == std::string_view::npos) throw platform::ArgumentException(fmt::format("{} has no \"/\"", fileName), "fileName");
  return std::string(fileName.substr(0, slash));
}

std::string FileUtils::GetFileName(std::string_view path, char separator) {
  // Without a separator the whole text is the name; a text that ends in one gives an empty name.
  const std::size_t at = path.rfind(separator);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string FileUtils::GetFilePathoutExt(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) throw platform::ArgumentException(fmt::format("{} has no \".\"", fileName), "fileName");
  return std::string(fileName.substr(0, dot));
}

std::string FileUtils::GetFileNameOutExt(std::string_view fileName, char sep) {
  // Folders are cut off first so that a dot in a folder name cannot count: "a.b/c.txt" becomes
  // "c.txt" and then "c". A name without a dot throws.
  return GetFilePathoutExt(GetFileName(fileName, sep));
}

std::string FileUtils::ReplaceFirst(std::string_view input, std::string_view oldValue, std::string_view newValue,
                                    std::size_t startAt) {
  if (startAt > input.size()) {
    throw platform::ArgumentOutOfRangeException(fmt::format("{} is past the end of the text", startAt), "startAt");
  }
  // The position counts from the start of input, so the text before startAt is kept: "a-b-c" with
  // "-", "+" and startAt 2 finds position 3 and gives "a-b+c". An empty oldValue matches at
  // startAt itself, which inserts newValue there.
  const std::size_t at = input.find(oldValue, startAt);
  if (at == std::string_view::npos) return std::string(input);
  std::string result(input.substr(0, at));
  result += newValue;
  result += input.substr(at + oldValue.size());
  return result;
}

std::vector<std::string> FileUtils::ParseList(Text strList, char listSpriter) {
  std::vector<std::string> list;
  if (!strList || strList->empty()) return list;
  // Blanks are trimmed from the text as a whole before the split, not from each piece.
  for (std::string_view piece : detail::SplitAt(detail::TrimBlanks(*strList), listSpriter)) list.emplace_back(piece);
  return list;
}

FileUtils::TextMap FileUtils::ParseMap(Text strMap, char keyValueSpriter, char mapSpriter) {
  // A list of pairs in text order, where the first of two equal keys wins. With ":" and ",", the
  // text "a:1,b,a:2" keeps only a=1 and warns about pieces 1 and 2.
  TextMap map;
  if (!strMap || strMap->empty()) return map;
  const std::vector<std::string_view> pieces = detail::SplitAt(*strMap, mapSpriter);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Empty pieces, as a trailing separator leaves, are passed over without a warning but still
    // counted in i, so logged indexes match the text.
    if (pieces[i].empty()) continue;
    const std::vector<std::string_view> pair = detail::SplitAt(pieces[i], keyValueSpriter);
    if (pair.size() != 2) {
      GLog::Warning(fmt::format("KeyValuePair are not match: {0}, index {1} of {2}.", pieces[i], i, *strMap));
      continue;
    }
    const bool known = std::any_of(map.begin(), map.end(), [&](const auto& entry) { return entry.first == pair[0]; });
    if (known) {
      GLog::Warning(fmt::format("Key {0} already exist, index {1} of {2}.", pair[0], i, *strMap));
      continue;
    }
    map.emplace_back(pair[0], pair[1]);
  }
  return map;
}

Value FileUtils::GetValue(Text value, const TypeDesc& type) {
  // Any and class types have no text form here and give nil, as do the kinds that reach the
  // default branch.
  if (type.any || type.cls != nullptr) return {};
  switch (type.kind) {
    case ValueKind::String:
      return value ? Value(std::string(*value)) : Value();
    case ValueKind::Int32:
    case ValueKind::UInt32:
    case ValueKind::Int64:
    case ValueKind::UInt64:
      return RoundedInteger(value, type.kind);
    case ValueKind::Float:
    case ValueKind::Double: {
      // A null text is parsed like an empty one, whereas the integer kinds turn null into 0.
      const std::string_view text = value ? *value : std::string_view();
      const auto number = detail::ParseDecimalNumber(text);
      if (!number) throw platform::FormatException(fmt::format("\"{}\" is not a number", text));
      return type.kind == ValueKind::Float ? Value(static_cast<float>(*number)) : Value(*number);
    }
    case ValueKind::Bool:
      // Only the exact text "0" is false; null, an empty text and "false" all give true.
      return Value(!(value && *value == "0"));
    case ValueKind::List: {
      Value::List list;
      for (const std::string& piece : ParseList(value, ',')) list.push_back(GetValue(piece, type.Element()));
      return Value(std::move(list));
    }
    case ValueKind::Map: {
      Value::Map map;
      // For Int32 keys and String values "1:a,2:b" gives 1 to "a" and 2 to "b". Pieces that
      // ParseMap drops are missing from the result, while a key or value that cannot be converted
      // throws.
      for (const auto& [key, text] : ParseMap(value, ':', ',')) {
        map.emplace_back(GetValue(key, type.Key()), GetValue(text, type.MapValue()));
      }
      return Value(std::move(map));
    }
    default:
      return {};
  }
}

Value FileUtils::Clone(const Value& source) { return CloneAt(source, 0); }

}  // namespace kova
