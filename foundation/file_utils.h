// FileUtils: file and folder operations, path texts, the list and map text converter, small
// collection helpers, the streaming unpacker and ReadFileStrWithStandardPath (URLs, every shipped
// file on Android, through the URL reader). Any thread, but the routine and LoadResToString are
// main-thread only. File-system failures raise IOException unless a result is stated below.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/codec/zip_reader.h"
#include "platform/core/callable.h"
#include "platform/core/value.h"
#include "platform/engine/routine.h"

namespace kova {

class FileUtils {
 public:
  using Text = std::optional<std::string_view>;  // none: an absent text
  using Extensions = std::optional<std::vector<std::string>>;  // none: no filter; ".txt" style
  // A map of texts in the text's order, each key once.
  using TextMap = std::vector<std::pair<std::string, std::string>>;

  // ---- files ----
  // The file's bytes; none when it does not exist.
  static std::optional<std::vector<std::uint8_t>> LoadFileToByte(const std::string& fileName);
  // The file as text: UTF-8, or UTF-16 when a byte-order mark says so (the mark is dropped); ""
  // when it does not exist. A read failure is logged as an Error line and raised.
  static std::string LoadFileToString(const std::string& fileName);
  // The built-in resource's text, the resource destroyed after reading; "" when there is none.
  // Needs a running engine.
  static std::string LoadResToString(const std::string& fileName);
  // Copies `input` to `outPut` in 4096-byte steps until a read gives nothing, then flushes.
  static void CopyMem(std::istream& input, std::ostream& outPut);
  // The folder of `path` (backslashes read as "/"; a last part with an extension is a file whose
  // folder is meant), made with its missing parents. A bare file name raises ArgumentException.
  static void CreateDirectory(std::string_view path);
  static std::int64_t GetFileSize(const std::string& fileName);  // 0 when it does not exist
  // Deletes the files directly in `srcDir` whose extension (with its dot, "" for none) is in
  // `filterExts`, every file without a filter; with `isDeep` in every sub-folder too. Folders
  // stay. Nothing when the folder does not exist.
  static void Delete(const std::string& srcDir, const Extensions& filterExts, bool isDeep);
  static void DelDir(const std::string& dir);    // with everything in it; nothing when missing
  static void DelFile(const std::string& file);  // nothing when missing
  // The folder's own files that pass both filters, then (with `isDeep`) every match below it,
  // sub-folders in turn; with `firstReturn` the first match of the folder's own files alone.
  // Entries are taken in name order, so results do not depend on the file system; paths have
  // "/" separators. Empty when the folder does not exist.
  static std::vector<std::string> GetFiles(const std::string& dirPath, const Extensions& extNames, bool isDeep,
                                           const Extensions& excludeExts, bool firstReturn);
  // The folder's direct sub-folders in name order; empty when it does not exist.
  static std::vector<std::string> GetCurDirs(const std::string& dirPath);

  // A routine: run it on a component (normally SystemConfig::main()). A path with "://" is read
  // through the URL reader over later frames, any other path from the disk at once. A failure is
  // logged as "ReadFileStrWithStandardPath失败 Url:<path>，Error:<reason>"; `onCom` is then called
  // with "" (it is called exactly once either way).
  static platform::Routine ReadFileStrWithStandardPath(std::string path, std::function<void(const std::string&)> onCom);

  // ---- archives ----
  // Unpacks the archive file with the streaming unpacker; a missing one logs the Error line
  // "Zip not found: <path>".
  static void DecompressToDirectory(const std::string& targetPath, const std::string& zipFilePath);
  // The streaming unpacker: every entry of `source` in order into `targetPath` (made absolute),
  // checked as Zip::UnZip checks them before anything is written; `source` is closed at the end.
  // Failures reach the caller.
  static void DecompressToDirectory(std::unique_ptr<platform::ZipReader> source, const std::string& targetPath);

  // ---- path texts ----
  // The text before the last "/"; ArgumentException when there is none.
  static std::string GetDirectoryName(std::string_view fileName);
  // The text after the last `separator`, or the whole text.
  static std::string GetFileName(std::string_view path, char separator);
  // The text before the last "."; ArgumentException when there is none.
  static std::string GetFilePathoutExt(std::string_view fileName);
  static std::string GetFileNameOutExt(std::string_view fileName, char sep);
  // The first `oldValue` at or after byte `startAt` replaced by `newValue`; `input` as it is
  // when there is none. A `startAt` past the end raises ArgumentOutOfRangeException.
  static std::string ReplaceFirst(std::string_view input, std::string_view oldValue, std::string_view newValue,
                                  std::size_t startAt);

  // ---- signed router address ----
  // url + "?" + the pairs in their given order, joined by "&" and not escaped, + "&time=" +
  // the time stamp + "&md5=" + the MD5 of SigningSettings::RouterUrlSign(), the stamp and
  // "#" + key + "|" + value per pair. Main thread. InvalidOperationException before the
  // signing settings have been loaded.
  static std::string FormatRouterUrl(const std::string& url, const TextMap& Params);

  // ---- list and map texts ----
  // Empty for an empty or absent text; else the text without blanks at both ends, split at
  // every `listSpriter`, empty pieces kept.
  static std::vector<std::string> ParseList(Text strList, char listSpriter);
  // Pieces between `mapSpriter`s (empty ones skipped), each "key<keyValueSpriter>value". A piece
  // that is no pair, or a repeated key, logs a Warning line and is skipped.
  static TextMap ParseMap(Text strMap, char keyValueSpriter, char mapSpriter);
  // `value` as a value of `type`: texts as they are; 32- and 64-bit integers read as a number,
  // rounded half to even (ArgumentOutOfRangeException outside the type; an absent text is 0);
  // floats parsed; bool true unless exactly "0"; lists by ParseList at ","; maps by ParseMap
  // with ":" and ","; nil for any other type (and for TypeDesc{}, no type). FormatException for
  // a text that is no number.
  static platform::Value GetValue(Text value, const platform::TypeDesc& type);

  // ---- collections ----
  template <class TV, class Range>
  static std::vector<TV> ToList(const Range& source) {
    return std::vector<TV>(std::begin(source), std::end(source));
  }
  // The elements in order of first occurrence, each value once.
  template <class T, class Range>
  static std::vector<T> Distinct(const Range& source) {
    std::vector<T> out;
    for (const auto& element : source) {
      bool seen = false;
      for (const T& kept : out) seen = seen || kept == element;
      if (!seen) out.push_back(element);
    }
    return out;
  }
  // The key's value when `dictionary` exists and holds it, else GetDefaultValue<TValue>().
  template <class Map>
  static typename Map::mapped_type Get(const Map* dictionary, const typename Map::key_type& key) {
    if (dictionary != nullptr) {
      if (auto it = dictionary->find(key); it != dictionary->end()) return it->second;
    }
    return GetDefaultValue<typename Map::mapped_type>();
  }
  // The key's value, else the type's zero value (null for shared objects).
  template <class Map>
  static typename Map::mapped_type GetValueOrDefault(const Map& dictionary, const typename Map::key_type& key) {
    const auto it = dictionary.find(key);
    return it == dictionary.end() ? typename Map::mapped_type{} : it->second;
  }
  // A new T by its parameterless constructor; for a shared object std::shared_ptr<X>, a new X
  // when X has one, else null.
  template <class T>
  static T GetDefaultValue() {
    if constexpr (IsShared<T>::value) {
      using X = typename T::element_type;
      if constexpr (std::default_initializable<X>) return std::make_shared<X>();
      else return T{};
    } else {
      return T{};
    }
  }
  // A deep copy: plain values as they are, lists and maps copied element by element, objects of
  // registered plain types made anew field by field. Any other object (an engine object, an
  // unregistered type, a read-only field) raises ArgumentException("The type must be
  // serializable.", "source"); nesting deeper than 512 raises InvalidOperationException.
  static platform::Value Clone(const platform::Value& source);

 private:
  template <class T>
  struct IsShared : std::false_type {};
  template <class X>
  struct IsShared<std::shared_ptr<X>> : std::true_type {};
};

}  // namespace kova
