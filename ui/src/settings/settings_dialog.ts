// The dialogs the settings screen opens, one at a time.
export type SettingsDialog = 'profile' | 'pin' | 'fingerprint' | 'password' | null;
