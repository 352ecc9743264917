#pragma once
// Scripts placed in the app page before any of its own scripts run: the command bridge
// `hostIpc`, the operating-system record `hostOsInfo`, the event entry point, and the hand-off
// of external links to the desktop.
#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include <string>

namespace zandrel::host {

// eol, os_type, platform, family, version, arch, exe_extension of this machine.
nlohmann::json readOsInfo();

std::string bridgeScript(const nlohmann::json& osInfo);
std::string linkHandOffScript();

// Installs both scripts at document start, top frame only.
void installPageScripts(WebKitUserContentManager* contentManager);

}  // namespace zandrel::host
