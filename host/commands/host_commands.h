#pragma once
// Every command the window may call is registered here, one group per file. A new feature's
// commands get a register function in a new file of this folder, taking the AppCore, called from
// registerAllCommands.
#include "bridge/command_table.h"
#include "bridge/host_events.h"

namespace zandrel {
class AppCore;
class Clipboard;
class FileDialogs;
class UrlOpener;
}  // namespace zandrel

namespace zandrel::host {

class AutomationFileDialogs;

struct HostServices {
  Clipboard& clipboard;
  UrlOpener& urlOpener;
  FileDialogs& fileDialogs;
  AppCore& core;
  HostEvents& events;
};

void registerBiometricCommands(CommandTable& table);
void registerOpenerCommands(CommandTable& table, UrlOpener& opener);
void registerClipboardCommands(CommandTable& table, Clipboard& clipboard);
void registerShellCommands(CommandTable& table);
void registerStoreCommands(CommandTable& table, AppCore& core, HostEvents& events);
// The vault screen's list queries and per-item actions.
void registerVaultListCommands(CommandTable& table, HostServices& services);
// The item view: one item's details, one-time codes, attachments, organisation moves.
void registerItemViewCommands(CommandTable& table, HostServices& services);

// Only with --automation: lets a test answer the file dialogs (see AutomationFileDialogs).
void registerAutomationCommands(CommandTable& table, AutomationFileDialogs& dialogs);

void registerAllCommands(CommandTable& table, HostServices& services);

}  // namespace zandrel::host
