// What other features may use of the vault feature.
export { FolderDialog } from './FolderDialog';
