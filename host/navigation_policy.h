#pragma once
// Keeps every frame of the view on the app's own scheme. External links the user follows go to
// the desktop's handler; everything else is refused.
#include <webkit2/webkit2.h>

namespace zandrel {
class UrlOpener;
}

namespace zandrel::host {

void installNavigationPolicy(WebKitWebView* view, UrlOpener& opener);

}  // namespace zandrel::host
