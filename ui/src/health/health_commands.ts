// The health screen's host commands and the check's progress event. The core keeps the reports in
// step with the vault; the page asks for the chips' counts and the rows of the report it shows.
import type { BadgeTone } from '../components/Section';
import type { VaultRow } from '../vault/public';

type NoArgs = Record<string, never>;

export type HealthReportName = 'weak' | 'reused' | 'exposed' | 'unsecured';

// Weak and reused badges come worded; an exposed one brings its count, written in the page's locale.
export type HealthBadge = { text: string; tone: BadgeTone } | { count: number; tone: BadgeTone };

export interface HealthRow extends VaultRow {
  badge: HealthBadge | null;
}

export interface HealthReportAnswer {
  // The exposed count is null until a check has finished.
  counts: Record<HealthReportName, number | null>;
  rows: HealthRow[];
}

export interface HealthProgress {
  checked: number;
  total: number;
}

declare module '../bridge/commands' {
  interface CommandMap {
    health_report: { args: { report: HealthReportName }; result: HealthReportAnswer };
    // True when the check finished, false when it was stopped.
    health_check_exposed: { args: NoArgs; result: boolean };
    health_stop_check: { args: NoArgs; result: null };
    health_forget_exposed: { args: NoArgs; result: null };
  }
}

declare module '../bridge/host_events' {
  interface HostEventMap {
    healthProgress: HealthProgress;
  }
}
