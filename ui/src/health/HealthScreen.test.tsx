import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { HOST_EVENT } from '../bridge/host_events';
import { currentPath } from '../navigation/location';
import { installFakeHost } from '../testing/fake_host';
import { testRow } from '../vault/test_rows';
import type { HealthReportAnswer, HealthReportName, HealthRow } from './health_commands';
import { HealthScreen } from './HealthScreen';

function row(id: string, badge: HealthRow['badge']): HealthRow {
  return { ...testRow({ id, name: `Item ${id}`, subtitle: `${id}@example.test` }), badge };
}

const weakRows = [row('w1', { text: 'Very weak', tone: 'danger' }), row('w2', { text: 'Weak', tone: 'warning' })];

// A core whose exposed results appear with the first finished check.
function healthHost(exposedAfterCheck: HealthRow[], check: () => Promise<boolean> = async () => true) {
  let exposed: HealthRow[] | null = null;
  const answer = (report: HealthReportName): HealthReportAnswer => ({
    counts: { weak: 2, reused: 0, exposed: exposed && exposed.length, unsecured: 0 },
    rows: { weak: weakRows, reused: [], exposed: exposed ?? [], unsecured: [] }[report],
  });
  return installFakeHost({
    health_report: (args) => answer(args.report as HealthReportName),
    health_check_exposed: async () => {
      const finished = await check();
      exposed = exposedAfterCheck;
      return finished;
    },
  });
}

const chipTexts = () => screen.getAllByRole('button').filter((button) => button.hasAttribute('aria-pressed'));

function sendProgress(checked: number, total: number) {
  const detail = JSON.stringify({ event: 'healthProgress', payload: { checked, total } });
  window.dispatchEvent(new CustomEvent(HOST_EVENT, { detail }));
}

describe('HealthScreen', () => {
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it('opens on the weak report with the counts on the chips, and a row opens its item', async () => {
    healthHost([]);
    render(<HealthScreen />);
    await waitFor(() => expect(screen.getByText('Item w1')).toBeTruthy());
    expect(chipTexts().map((chip) => chip.textContent)).toEqual(['Weak (2)', 'Reused (0)', 'Exposed', 'Unsecured (0)']);
    expect(screen.getByRole('button', { name: 'Weak (2)' }).getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByText('Very weak').className).toContain('badge-danger');
    expect(screen.getByText('Weak').className).toContain('badge-warning');
    fireEvent.click(screen.getByText('Item w2'));
    expect(currentPath.value).toBe('/vault/w2');
  });

  it('shows each empty state with its texts', async () => {
    healthHost([]);
    render(<HealthScreen />);
    fireEvent.click(await screen.findByRole('button', { name: 'Reused (0)' }));
    await waitFor(() => expect(screen.getByText('No reused passwords')).toBeTruthy());
    fireEvent.click(screen.getByRole('button', { name: 'Unsecured (0)' }));
    await waitFor(() => expect(screen.getByText('No unsecured websites')).toBeTruthy());
    expect(screen.getByText(/^URLs that start with http:\/\//)).toBeTruthy();
  });

  it('runs the exposed check with its progress, then lists the members and forgets them when left', async () => {
    let finish: (finished: boolean) => void = () => {};
    const host = healthHost(
      [row('e1', { count: 1234567, tone: 'danger' })],
      () => new Promise<boolean>((resolve) => (finish = resolve)),
    );
    const { unmount } = render(<HealthScreen />);
    fireEvent.click(await screen.findByRole('button', { name: 'Exposed' }));
    expect(screen.queryByText('No exposed passwords')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Check exposed passwords' }));
    await act(() => sendProgress(120, 900));
    expect(screen.getByRole('status').textContent).toBe('Checked 120 of 900 passwords');
    fireEvent.click(screen.getByRole('button', { name: 'Stop' }));
    expect(host.callsOf('health_stop_check')).toHaveLength(1);
    await act(() => finish(true));
    await waitFor(() => expect(screen.getByText('Item e1')).toBeTruthy());
    expect(screen.getByText(`Exposed ${(1234567).toLocaleString()}×`)).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Exposed (1)' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Check again' })).toBeTruthy();
    unmount();
    expect(host.callsOf('health_forget_exposed')).toHaveLength(1);
  });

  it('after a check without members shows the empty state and Exposed (0); a failure is a toast', async () => {
    let checks = 0;
    const host = healthHost([], async () => {
      checks += 1;
      if (checks > 1) throw new Error('Could not reach Have I Been Pwned');
      return true;
    });
    render(<HealthScreen />);
    fireEvent.click(await screen.findByRole('button', { name: 'Exposed' }));
    fireEvent.click(screen.getByRole('button', { name: 'Check exposed passwords' }));
    await waitFor(() => expect(screen.getByText('No exposed passwords')).toBeTruthy());
    expect(screen.getByRole('button', { name: 'Exposed (0)' })).toBeTruthy();
    expect(
      screen.getByText('No items in your vault have passwords that have been exposed in known data breaches.'),
    ).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Check again' }));
    await waitFor(() =>
      expect(host.callsOf('toast')).toEqual([{ message: 'Could not reach Have I Been Pwned', kind: 'error' }]),
    );
    expect(screen.getByText('No exposed passwords')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Check again' })).toBeTruthy();
  });
});
