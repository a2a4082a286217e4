// A multipart/form-data body with one file part, streamed from the file in 4096-byte reads
// with its whole length known up front. The announced file name is quoted, and its quotes,
// CR and LF are escaped (%22, %0D, %0A) so it cannot add header fields; other bytes (UTF-8
// letters) stay as they are. The file is opened at once and closed when the body is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/http/http_request.h"

namespace kova::platform {

class MultipartFileBody {
 public:
  // IOException when the file cannot be opened.
  MultipartFileBody(std::string boundary, std::string_view fieldName, std::string_view fileName,
                    std::string_view fileContentType, const std::string& filePath);

  // "multipart/form-data; boundary=" + boundary.
  std::string ContentType() const;
  std::int64_t Length() const;
  // Makes `request` a POST of this body (content type, declared length, streamed source). The
  // request shares the body, so it may outlive this object.
  void ApplyTo(HttpRequest& request) const;

  // `name` with quotes, CR and LF escaped.
  static std::string EscapeFileName(std::string_view name);

 private:
  struct Stream;
  std::string boundary_;
  std::shared_ptr<Stream> stream_;
};

}  // namespace kova::platform
