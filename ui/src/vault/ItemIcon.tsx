// An item's icon: the website's picture for a login with a launchable website while the setting
// `showIcons` is on, else (and for good once the picture fails) the type icon.
import { useState } from 'preact/hooks';

import { settings } from '../store/store_mirror';
import { typeIcon } from './cipher_types';
import { CipherType } from './vault_row';

export interface ItemIconProps {
  type: number;
  iconUrl: string | null;
  size: number;
}

export function ItemIcon({ type, iconUrl, size }: ItemIconProps) {
  const [failed, setFailed] = useState(false);
  const showPicture = settings.value.showIcons !== false && type === CipherType.Login && iconUrl !== null && !failed;
  return (
    <span class="item-icon" style={{ width: size, height: size }}>
      {showPicture ? (
        <img src={iconUrl} alt="" width={size} height={size} onError={() => setFailed(true)} />
      ) : (
        typeIcon(type, Math.round(size * 0.7))
      )}
    </span>
  );
}
