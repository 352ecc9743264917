#pragma once
// Every command the window may call is registered through here: one file per feature the commands
// serve (items, attachments, folders, ...), named for the feature rather than for the screen that
// calls them, each with one register function below that registerAllCommands calls. A command the
// page names in ui/src/bridge must be registered here, and every one registered must have a caller;
// scripts/check_commands.py checks both.
#include "bridge/command_table.h"
#include "bridge/host_events.h"

namespace zandrel {
class AppCore;
class AppStore;
class FileDialogs;
class UrlOpener;
}  // namespace zandrel

namespace zandrel::host {

class AutomationFileDialogs;

struct HostServices {
  UrlOpener& urlOpener;
  FileDialogs& fileDialogs;
  AppCore& core;
  HostEvents& events;
};

void registerBiometricCommands(CommandTable& table);
void registerOpenerCommands(CommandTable& table, UrlOpener& opener);
void registerShellCommands(CommandTable& table);
// The window is loading the page into a new process; the next drawn screen is timed from now.
void markPageReplaced();
// The store's actions and queries, and the sign-in server with its CA file.
void registerStoreCommands(CommandTable& table, AppCore& core, FileDialogs& dialogs, HostEvents& events);
void registerVaultListCommands(CommandTable& table, AppStore& store);
void registerItemCommands(CommandTable& table, AppCore& core, UrlOpener& opener);
// The item form: opening it, saving it, checking its password.
void registerItemEditCommands(CommandTable& table, AppCore& core);
void registerAttachmentCommands(CommandTable& table, AppCore& core, FileDialogs& dialogs);
void registerFolderCommands(CommandTable& table, AppCore& core);
// Organisations, their members and collections, and placing items in them.
void registerOrganizationCommands(CommandTable& table, AppCore& core, UrlOpener& opener);
void registerSendCommands(CommandTable& table, AppCore& core, FileDialogs& dialogs);
void registerTotpCommands(CommandTable& table, AppCore& core);
// The health reports and the breach checks, whose progress goes out as events.
void registerHealthCommands(CommandTable& table, AppCore& core, HostEvents& events);
// The settings screen's account changes, server facts and web vault links.
void registerSettingsCommands(CommandTable& table, AppCore& core, UrlOpener& opener);
// Generated values, the generator history and SSH keys.
void registerGeneratorCommands(CommandTable& table, AppCore& core);
// Export to a chosen file and import from a chosen file or pasted text, with progress events.
void registerTransferCommands(CommandTable& table, AppCore& core, FileDialogs& dialogs, HostEvents& events);

// Only with --automation: lets a test answer the file dialogs (see AutomationFileDialogs).
void registerAutomationCommands(CommandTable& table, AutomationFileDialogs& dialogs);

void registerAllCommands(CommandTable& table, HostServices& services);

}  // namespace zandrel::host
