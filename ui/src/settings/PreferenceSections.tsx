// The look of the app, and the clipboard and website-matching defaults. Each change is saved at
// once; there is no Save for settings.
import { SelectField, SwitchRow } from '../components/fields';
import { Section } from '../components/Section';
import { settings } from '../store/store_mirror';
import type { ThemeChoice } from '../store/store_fields';
import { clearClipboardChoices, themeChoices, uriMatchChoices, uriMatchValue } from './setting_choices';
import { saveSettings } from './settings_actions';

export function AppearanceSection() {
  const current = settings.value;
  return (
    <Section title="Appearance">
      <div class="settings-controls">
        <SelectField
          label="Theme"
          value={current.theme}
          options={themeChoices}
          onChange={(choice) => saveSettings({ theme: choice as ThemeChoice })}
        />
        <SwitchRow
          label="Show website icons"
          description="Show a recognizable image next to each login."
          checked={current.showIcons !== false}
          onChange={(showIcons) => saveSettings({ showIcons })}
        />
        <SwitchRow
          label="Show verification codes in list"
          checked={current.showTotpOnList !== false}
          onChange={(showTotpOnList) => saveSettings({ showTotpOnList })}
        />
      </div>
    </Section>
  );
}

export function OtherSection() {
  const current = settings.value;
  return (
    <Section title="Other">
      <div class="settings-controls">
        <SelectField
          label="Clear clipboard"
          value={String(current.clearClipboard ?? 0)}
          options={clearClipboardChoices}
          onChange={(choice) => saveSettings({ clearClipboard: Number(choice) })}
        />
        <SelectField
          label="Default URI match detection"
          value={current.defaultUriMatch == null ? '' : String(current.defaultUriMatch)}
          options={uriMatchChoices}
          onChange={(choice) => saveSettings({ defaultUriMatch: uriMatchValue(choice) })}
        />
      </div>
    </Section>
  );
}
