// The scripts' maker of the web view's edge-insets value. Stateless.
#pragma once

#include "platform/media/web_view_edge_insets.h"

namespace kova {

class WebViewUtil {
 public:
  static platform::WebViewEdgeInsets CreateWebViewEdgeInsets(int top, int left, int bottom, int right) {
    return platform::WebViewEdgeInsets{top, left, bottom, right};
  }
};

}  // namespace kova
