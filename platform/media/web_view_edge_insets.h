// The web view's edge insets: the margins, in points, between the screen's edges and the web
// view, in the order the web view takes them. A plain value.
#pragma once

namespace kova::platform {

struct WebViewEdgeInsets {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  friend bool operator==(const WebViewEdgeInsets&, const WebViewEdgeInsets&) = default;
};

}  // namespace kova::platform
