// Small actions the settings screen's rows share. Settings are saved whole by the core, which
// echoes them back through the store, so the controls always show what is stored.
import { invoke } from '../bridge/invoke';
import { showFailure } from '../bridge/store_commands';
import type { SettingsMirror } from '../store/store_fields';
import type { WebVaultPage } from './settings_commands';
import './settings_commands';

export function saveSettings(patch: Partial<SettingsMirror>): void {
  void invoke('update_settings', { patch }).catch(showFailure);
}

export function openWebVault(page: WebVaultPage): void {
  void invoke('web_vault_open', { page }).catch(showFailure);
}

export function openAddress(url: string): void {
  void invoke('open_url', { url }).catch(showFailure);
}
