// The vault health screen at /settings/health: four chips with their counts and the chosen
// report's rows, each opening its item. The core works the reports out and runs the breach check;
// the screen shows them, and has the core forget the check's results when it is left.
import { CircleCheck } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';

import { invoke } from '../bridge/invoke';
import { onHostEvent } from '../bridge/host_events';
import { showFailure } from '../bridge/store_commands';
import { Button } from '../components/Button';
import { EmptyState } from '../components/EmptyState';
import { Row } from '../components/Row';
import { ScreenBody } from '../components/ScreenBody';
import { ScreenHeader } from '../components/ScreenHeader';
import { Badge, Section } from '../components/Section';
import { vaultRevision } from '../store/store_mirror';
import { ItemIcon } from '../vault/public';
import type { HealthProgress, HealthReportAnswer, HealthReportName, HealthRow } from './health_commands';
import { badgeText, chipText, progressText, reportOrder, reportTexts } from './report_texts';
import './health.css';

// Asked again when the report, the vault or the check's results change; a newer question wins.
function useReport(report: HealthReportName, checks: number): HealthReportAnswer | null {
  const revision = vaultRevision.value;
  const [answer, setAnswer] = useState<HealthReportAnswer | null>(null);
  const asked = useRef(0);
  useEffect(() => {
    const ticket = ++asked.current;
    invoke('health_report', { report }).then(
      (result) => ticket === asked.current && setAnswer(result),
      () => {}, // locked meanwhile: the route group changes anyway
    );
  }, [report, revision, checks]);
  return answer;
}

// The check's progress while it runs; the results stay with the core until the screen is left.
function useExposedCheck() {
  const [progress, setProgress] = useState<HealthProgress | null>(null);
  const [running, setRunning] = useState(false);
  const [checks, setChecks] = useState(0);
  useEffect(() => onHostEvent('healthProgress', setProgress), []);
  useEffect(
    () => () => {
      void invoke('health_stop_check').catch(() => {});
      void invoke('health_forget_exposed').catch(() => {});
    },
    [],
  );
  const start = async () => {
    setRunning(true);
    setProgress(null);
    try {
      await invoke('health_check_exposed');
    } catch (error) {
      void showFailure(error, 'Could not reach Have I Been Pwned');
    } finally {
      setRunning(false);
      setProgress(null);
      setChecks((count) => count + 1);
    }
  };
  const stop = () => void invoke('health_stop_check').catch(() => {});
  return { progress, running, checks, start, stop };
}

function HealthItemRow({ row }: { row: HealthRow }) {
  return (
    <Row
      icon={<ItemIcon type={row.type} iconUrl={row.iconUrl} size={28} />}
      title={row.name}
      subtitle={row.subtitle}
      trailing={row.badge && <Badge tone={row.badge.tone}>{badgeText(row.badge)}</Badge>}
      to={`/vault/${row.id}`}
    />
  );
}

export function HealthScreen() {
  const [report, setReport] = useState<HealthReportName>('weak');
  const check = useExposedCheck();
  const answer = useReport(report, check.checks);
  const texts = reportTexts[report];
  const checked = answer !== null && answer.counts.exposed !== null;
  // The exposed rows exist only after a check; before one the report shows just its button.
  const showsRows = answer !== null && (report !== 'exposed' || checked);
  return (
    <section class="settings-screen">
      <ScreenHeader title="Vault health" back="/settings" />
      <ScreenBody>
        <div class="health-chips" role="group" aria-label="Reports">
          {reportOrder.map((name) => (
            <button
              key={name}
              type="button"
              class={`chip${name === report ? ' chip-chosen' : ''}`}
              aria-pressed={name === report}
              onClick={() => setReport(name)}
            >
              {chipText(name, answer ? answer.counts[name] : null)}
            </button>
          ))}
        </div>
        <p class="health-intro">{texts.intro}</p>
        {report === 'exposed' && (
          <div class="health-check">
            <Button variant="secondary" loading={check.running} disabled={check.running} onClick={check.start}>
              {checked ? 'Check again' : 'Check exposed passwords'}
            </Button>
            {check.running && check.progress && (
              <span class="health-progress" role="status">
                {progressText(check.progress)}
              </span>
            )}
            {check.running && (
              <Button variant="ghost" size="sm" onClick={check.stop}>
                Stop
              </Button>
            )}
          </div>
        )}
        {showsRows && answer.rows.length === 0 && (
          <EmptyState
            icon={<CircleCheck size={40} class="health-empty-icon" aria-hidden="true" />}
            title={texts.emptyTitle}
            body={texts.emptyBody}
          />
        )}
        {showsRows && answer.rows.length > 0 && (
          <Section>
            {answer.rows.map((row) => (
              <HealthItemRow key={row.id} row={row} />
            ))}
          </Section>
        )}
      </ScreenBody>
    </section>
  );
}
