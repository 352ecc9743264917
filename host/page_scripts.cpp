/*
 * Builds two JavaScript sources as strings and registers them with WebKit's content manager. The
 * bridge script embeds the record from readOsInfo and defines hostIpc, which sends a command as
 * JSON text to the native message handler and parses the JSON answer. The link script listens for
 * clicks and sends external links through hostIpc as the open_url command, so it depends on the
 * bridge being present by the time of a click.
 */
#include "page_scripts.h"

#include <sys/utsname.h>

#include <fstream>

#include "bridge/script_bridge.h"

namespace zandrel::host {

namespace {

// VERSION_ID from os-release (for example "12"), else the kernel release.
std::string osVersion(const utsname& system) {
  // The first file that gives a non-empty VERSION_ID wins. A missing file just yields no lines, so
  // the loop moves on to the next path.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
      if (!line.starts_with("VERSION_ID=")) continue;
      // The prefix is 11 characters long: VERSION_ID="12" leaves "12" with its quotes, and the
      // next step strips them to 12.
      std::string value = line.substr(11);
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
      if (!value.empty()) return value;
    }
  }
  // Reached on systems whose os-release has no VERSION_ID, as some rolling distributions do.
  return system.release;
}

// The two null lists put no limit on which page addresses get the script.
void addScript(WebKitUserContentManager* contentManager, const std::string& source) {
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contentManager, script);
  // The content manager holds its own reference, so ours is dropped.
  webkit_user_script_unref(script);
}

}  // namespace

nlohmann::json readOsInfo() {
  // Zeroed first, so that a failing uname leaves empty strings and not garbage.
  utsname system{};
  uname(&system);
  return {{"eol", "\n"},        {"os_type", "linux"},           {"platform", "linux"},
          {"family", "unix"},   {"version", osVersion(system)}, {"arch", system.machine},
          {"exe_extension", ""}};
}

// The record is pasted in as a JavaScript literal, which works because JSON is valid there. In
// invoke, arguments that cannot be serialized give a rejected promise, not an exception, so
// callers handle one kind of failure; missing arguments are sent as an empty object.
std::string bridgeScript(const nlohmann::json& osInfo) {
  // The bridge captures the message handler once, so later page code cannot swap it, and every
  // global it defines is frozen, non-writable and non-configurable.
  return R"JS((() => {
  const handler = window.webkit.messageHandlers[")JS" +
         std::string(kBridgeHandlerName) + R"JS("];
  const post = handler.postMessage.bind(handler);
  const define = (name, value) =>
    Object.defineProperty(window, name, { value: Object.freeze(value), writable: false, configurable: false, enumerable: false });
  const invoke = (command, args) => {
    let call;
    try {
      call = JSON.stringify({ command: String(command), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(error);
    }
    return post(call).then((answer) => JSON.parse(answer));
  };
  define("hostIpc", { invoke });
  define("hostOsInfo", )JS" +
         osInfo.dump() + R"JS();
  define("__zandrelEvent", (text) => {
    window.dispatchEvent(new CustomEvent("zandrel-host-event", { detail: text }));
  });
})();)JS";
}

// Takes primary-button clicks on links that would open elsewhere: target _blank, or Ctrl or Shift
// held. A plain click on an ordinary link is left to normal navigation. The loop climbs past
// anchors without an href to an enclosing one that has it, and relative addresses are resolved
// before the scheme is checked.
std::string linkHandOffScript() {
  // Registered on window in the bubbling phase, so page handlers run first and may take the click.
  return R"JS((() => {
  const handedOff = new Set(["http:", "https:", "mailto:", "tel:"]);
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    let anchor = event.target instanceof Element ? event.target.closest("a") : null;
    while (anchor && !anchor.getAttribute("href")) anchor = anchor.parentElement && anchor.parentElement.closest("a");
    if (!anchor) return;
    if (anchor.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.href, document.baseURI);
    } catch {
      return;
    }
    if (!handedOff.has(url.protocol)) return;
    event.preventDefault();
    window.hostIpc.invoke("open_url", { url: url.href }).catch(() => {});
  });
})();)JS";
}

void installPageScripts(WebKitUserContentManager* contentManager) {
  addScript(contentManager, bridgeScript(readOsInfo()));
  addScript(contentManager, linkHandOffScript());
}

}  // namespace zandrel::host
