// The counted phrases of the organisation screens: "1 item", "2 items".
export function counted(count: number, noun: string): string {
  return `${count} ${noun}${count === 1 ? '' : 's'}`;
}

export function personalSubtitle(itemCount: number): string {
  return `${counted(itemCount, 'item')} · only you can access these`;
}

export function organizationSubtitle(itemCount: number, collectionCount: number, roleLabel: string): string {
  return `${counted(itemCount, 'item')} · ${counted(collectionCount, 'collection')} · ${roleLabel}`;
}
