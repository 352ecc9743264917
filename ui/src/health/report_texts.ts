// What each report says above its rows and when it has none, and how a badge and the check's
// progress read.
import type { HealthBadge, HealthProgress, HealthReportName } from './health_commands';

export interface ReportTexts {
  label: string;
  intro: string;
  emptyTitle: string;
  emptyBody?: string;
}

export const reportOrder: readonly HealthReportName[] = ['weak', 'reused', 'exposed', 'unsecured'];

export const reportTexts: Readonly<Record<HealthReportName, ReportTexts>> = {
  weak: {
    label: 'Weak',
    intro:
      'Weak passwords can be easily guessed by attackers. Change these passwords to strong ones using the password generator.',
    emptyTitle: 'No weak passwords',
    emptyBody: 'No items in your vault have weak passwords.',
  },
  reused: {
    label: 'Reused',
    intro:
      'Reusing passwords makes it easier for attackers to break into multiple accounts. Change these passwords so that each is unique.',
    emptyTitle: 'No reused passwords',
  },
  exposed: {
    label: 'Exposed',
    intro:
      'Exposed passwords are passwords that have been uncovered in known data breaches. Checks are performed with Have I Been Pwned using k-anonymity — your passwords never leave this device.',
    emptyTitle: 'No exposed passwords',
    emptyBody: 'No items in your vault have passwords that have been exposed in known data breaches.',
  },
  unsecured: {
    label: 'Unsecured',
    intro:
      "URLs that start with http:// don't use the best available encryption. Change the login URIs for these accounts to https:// for safer browsing.",
    emptyTitle: 'No unsecured websites',
  },
};

// "Weak (3)"; a count not known yet (the exposed one before a check) is left out.
export function chipText(report: HealthReportName, count: number | null): string {
  const label = reportTexts[report].label;
  return count === null ? label : `${label} (${count})`;
}

export function badgeText(badge: HealthBadge, locale?: string): string {
  return 'text' in badge ? badge.text : `Exposed ${badge.count.toLocaleString(locale)}×`;
}

export function progressText({ checked, total }: HealthProgress): string {
  return `Checked ${checked} of ${total} passwords`;
}
