// Which roles the invite dialog offers collections for: owners and administrators reach every
// collection anyway.
import { Role } from './organization_commands';

export function collectionsApply(role: number): boolean {
  return role === Role.User || role === Role.Manager;
}
