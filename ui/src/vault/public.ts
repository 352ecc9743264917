// What other features may use of the vault feature.
export { FolderDialog } from './FolderDialog';
export { ItemIcon } from './ItemIcon';
export type { VaultRow } from './vault_row';
