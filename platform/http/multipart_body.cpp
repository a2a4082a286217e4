/*
 * Builds a form upload with a single file part and streams it, so the file is never held in memory
 * whole. The constructor opens and measures the file and prepares the text around it; ApplyTo then
 * hands the request a source that calls Fill until it returns 0. The source shares ownership of
 * the stream, so it may outlive the body object. Progress lives in that shared stream and is never
 * rewound, so one body serves one sending.
 */
#include "platform/http/multipart_body.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/core/exception.h"

namespace kova::platform {

// The head, the file in 4096-byte reads, then the tail: filled into libcurl's buffer in order.
struct MultipartFileBody::Stream {
  static constexpr std::size_t kChunk = 4096;

  std::string head;
  std::string tail;
  std::ifstream file;
  std::int64_t fileLength = 0;
  std::size_t headSent = 0;
  std::size_t tailSent = 0;
  bool fileDone = false;

  std::size_t Fill(char* buffer, std::size_t size) {
    std::size_t written = 0;
    written += Copy(head, headSent, buffer, size);
    // The buffer is full and the head is unfinished. With a head of 150 bytes and a buffer of 100,
    // the first call returns 100; the second copies 50 and goes on with the file.
    if (headSent < head.size()) return written;
    while (!fileDone && written < size) {
      const std::size_t want = std::min(kChunk, size - written);
      file.read(buffer + written, static_cast<std::streamsize>(want));
      const auto got = static_cast<std::size_t>(file.gcount());
      // A short read does not end the file, only an empty one does: 5000 bytes arrive as 4096, 904
      // and then 0, given enough room.
      if (got == 0) {
        if (file.bad()) throw IOException("the file being uploaded could not be read");
        fileDone = true;
      }
      written += got;
    }
    if (fileDone) written += Copy(tail, tailSent, buffer + written, size - written);
    return written;
  }

  static std::size_t Copy(const std::string& from, std::size_t& sent, char* buffer, std::size_t size) {
    const std::size_t n = std::min(size, from.size() - sent);
    std::memcpy(buffer, from.data() + sent, n);
    sent += n;
    return n;
  }
};

MultipartFileBody::MultipartFileBody(std::string boundary, std::string_view fieldName, std::string_view fileName,
                                     std::string_view fileContentType, const std::string& filePath)
    : boundary_(std::move(boundary)), stream_(std::make_shared<Stream>()) {
  stream_->file.open(filePath, std::ios::binary);
  if (!stream_->file) throw IOException("Could not open the file to upload: " + filePath);
  stream_->file.seekg(0, std::ios::end);
  stream_->fileLength = static_cast<std::int64_t>(stream_->file.tellg());
  stream_->file.seekg(0, std::ios::beg);
  stream_->head = "--" + boundary_ + "\r\n" + "Content-Disposition: form-data; name=\"" + EscapeFileName(fieldName) +
                  "\"; filename=\"" + EscapeFileName(fileName) + "\"\r\n" + "Content-Type: " +
                  std::string(fileContentType) + "\r\n\r\n";
  // The leading line break belongs to the boundary, not to the file's content.
  stream_->tail = "\r\n--" + boundary_ + "--\r\n";
}

std::string MultipartFileBody::ContentType() const { return "multipart/form-data; boundary=" + boundary_; }

std::int64_t MultipartFileBody::Length() const {
  return static_cast<std::int64_t>(stream_->head.size() + stream_->tail.size()) + stream_->fileLength;
}

void MultipartFileBody::ApplyTo(HttpRequest& request) const {
  request.method = "POST";
  request.contentType = ContentType();
  request.bodyLength = Length();
  request.bodySource = [stream = stream_](char* buffer, std::size_t size) { return stream->Fill(buffer, size); };
}

// Quotes and line breaks would end the quoted header value early, so a"b becomes a%22b.
std::string MultipartFileBody::EscapeFileName(std::string_view name) {
  std::string escaped;
  escaped.reserve(name.size());
  for (const char c : name) {
    if (c == '"') escaped += "%22";
    else if (c == '\r') escaped += "%0D";
    else if (c == '\n') escaped += "%0A";
    else escaped += c;
  }
  return escaped;
}

}  // namespace kova::platform
