// The settings screen at /settings: the account card, then the sections in a fixed order, and the
// dialogs they open. It reads the store on every change, so each control shows what is stored.
import { useState } from 'preact/hooks';

import { ScreenBody } from '../components/ScreenBody';
import { ScreenHeader } from '../components/ScreenHeader';
import { AboutSection } from './AboutSection';
import { AccountCard } from './AccountCard';
import { AccountSecuritySection } from './AccountSecuritySection';
import { ChangePasswordDialog } from './ChangePasswordDialog';
import { DangerZoneSection } from './DangerZoneSection';
import { FingerprintDialog } from './FingerprintDialog';
import { PinDialog } from './PinDialog';
import { AppearanceSection, OtherSection } from './PreferenceSections';
import { ProfileDialog } from './ProfileDialog';
import type { SettingsDialog } from './settings_dialog';
import { VaultSection } from './VaultSection';
import './settings.css';

export function SettingsScreen() {
  const [dialog, setDialog] = useState<SettingsDialog>(null);
  const close = () => setDialog(null);
  return (
    <section class="settings-screen">
      <ScreenHeader title="Settings" />
      <ScreenBody>
        <AccountCard onOpen={() => setDialog('profile')} />
        <AccountSecuritySection onOpen={setDialog} />
        <VaultSection />
        <AppearanceSection />
        <OtherSection />
        <AboutSection />
        <DangerZoneSection />
      </ScreenBody>
      {/* The PIN and fingerprint dialogs keep what they show between openings. */}
      <ProfileDialog open={dialog === 'profile'} onClose={close} />
      <PinDialog open={dialog === 'pin'} onClose={close} />
      <FingerprintDialog open={dialog === 'fingerprint'} onClose={close} />
      {dialog === 'password' && <ChangePasswordDialog onClose={close} />}
    </section>
  );
}
