/*
 * Turns an outcome kind into a string literal, which callers may keep and need not free.
 */
#include "platform/http/http_response.h"

namespace kova::platform {

const char* HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "None";
    case HttpError::Status: return "Status";
    case HttpError::BadUrl: return "BadUrl";
    case HttpError::Resolve: return "Resolve";
    case HttpError::Connect: return "Connect";
    case HttpError::Certificate: return "Certificate";
    case HttpError::Timeout: return "Timeout";
    case HttpError::Aborted: return "Aborted";
    case HttpError::TooLarge: return "TooLarge";
    case HttpError::Redirect: return "Redirect";
    case HttpError::Transport: return "Transport";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

}  // namespace kova::platform
