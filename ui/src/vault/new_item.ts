// Where the "New" menus lead: a new item of a type, preset from the current filter and scope.
import type { VaultAddress } from './vault_address';

// The extra parameters of /vault/new: the filter's folder, else the filter's collection, else
// the organisation of the filter or of the scope.
export function newItemPresets(
  address: VaultAddress,
  organizationIds: readonly string[],
  type: number,
): Record<string, string> {
  const presets: Record<string, string> = { type: String(type) };
  const [kind, id] = splitFilter(address.filter);
  const folderId = filterFolderId(address.filter);
  if (folderId !== null) presets.folderId = folderId;
  else if (kind === 'collection') presets.collectionId = id;
  else if (kind === 'org' && id !== 'mine') presets.organizationId = id;
  else if (organizationIds.includes(address.scope)) presets.organizationId = address.scope;
  return presets;
}

function splitFilter(filter: string | null): [string, string] {
  if (filter === null) return ['', ''];
  const colon = filter.indexOf(':');
  return colon < 0 ? [filter, ''] : [filter.slice(0, colon), filter.slice(colon + 1)];
}

// The folder a one-folder filter names, or none.
export function filterFolderId(filter: string | null): string | null {
  const [kind, id] = splitFilter(filter);
  return kind === 'folder' && id !== 'none' && id !== '' ? id : null;
}
