import { signal } from '@preact/signals';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { installFakeHost } from '../../testing/fake_host';
import { TotpChip } from './TotpChip';
import { TotpCountdown } from './TotpCountdown';
import { TotpField } from './TotpField';
import { formatTotpCode, type TotpAnswer } from './totp_commands';

// Answers the next `totp_codes` calls in turn, repeating the last one.
function hostAnswering(...answers: TotpAnswer[]) {
  let call = 0;
  return installFakeHost({
    totp_codes: (args) => {
      const answer = answers[Math.min(call++, answers.length - 1)];
      return { [String((args.ids as string[])[0])]: answer };
    },
  });
}

async function settle() {
  await act(async () => {
    await Promise.resolve();
  });
}

describe('one-time code displays', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it.each([
    ['012345', '012 345'],
    ['12345678', '1234 5678'],
    ['1234567', '1234567'],
    ['BCD2F', 'BCD2F'],
  ])('formats %s as %s', (code, shown) => {
    expect(formatTotpCode(code)).toBe(shown);
  });

  it('shows the grouped code, refreshes it every second and copies it unformatted', async () => {
    const host = hostAnswering(
      { code: '012345', period: 30, remaining: 9 },
      { code: '012345', period: 30, remaining: 8 },
      { code: '987654', period: 30, remaining: 30 },
    );
    render(<TotpField itemId="item-1" />);
    await settle();
    expect(screen.getByText('Verification code (TOTP)')).toBeTruthy();
    expect(screen.getByText('012 345')).toBeTruthy();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(2000);
    });
    expect(screen.getByText('987 654')).toBeTruthy();
    expect(host.callsOf('totp_codes')).toHaveLength(3);
    fireEvent.click(screen.getByLabelText('Copy verification code'));
    expect(host.callsOf('copy')).toEqual([{ text: '987654', label: 'Verification code' }]);
  });

  it('asks for the codes of every display in one call, at once and then every second', async () => {
    const host = installFakeHost({
      totp_codes: (args) =>
        Object.fromEntries(
          (args.ids as string[]).map((id) => [
            id,
            { code: id === 'item-1' ? '111111' : '222222', period: 30, remaining: 9 },
          ]),
        ),
    });
    render(
      <>
        <TotpChip itemId="item-1" always />
        <TotpChip itemId="item-2" always />
        <TotpField itemId="item-2" />
      </>,
    );
    await settle();
    expect(screen.getAllByText('111 111')).toHaveLength(1);
    expect(screen.getAllByText('222 222')).toHaveLength(2);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1000);
    });
    expect(host.callsOf('totp_codes')).toEqual([{ ids: ['item-1', 'item-2'] }, { ids: ['item-1', 'item-2'] }]);
  });

  it('a tick rewrites the seconds in place; the code changes at the end of its period', async () => {
    hostAnswering(
      { code: '135790', period: 30, remaining: 2 },
      { code: '135790', period: 30, remaining: 1 },
      { code: '246802', period: 30, remaining: 30 },
    );
    render(<TotpChip itemId="item-1" always />);
    await settle();
    const chip = screen.getByTitle('Copy verification code');
    const code = chip.querySelector('.totp-code')!;
    const seconds = () => chip.querySelector('.totp-countdown-number')!.textContent;
    expect(seconds()).toBe('2');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1000);
    });
    expect(seconds()).toBe('1');
    expect(chip.querySelector('.totp-countdown-danger')).toBeTruthy();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1000);
    });
    expect([seconds(), code.textContent]).toEqual(['30', '246 802']);
    expect(chip.querySelector('.totp-countdown-danger')).toBeNull();
    expect(screen.getByTitle('Copy verification code')).toBe(chip);
  });

  it('another item never shows the code of the item shown before it', async () => {
    installFakeHost({
      totp_codes: (args) =>
        Object.fromEntries(
          (args.ids as string[]).map((id) => [
            id,
            id === 'item-1' ? { code: '111111', period: 30, remaining: 9 } : { invalid: true },
          ]),
        ),
    });
    const { rerender } = render(<TotpField itemId="item-1" />);
    await settle();
    expect(screen.getByText('111 111')).toBeTruthy();
    rerender(<TotpField itemId="item-2" />);
    expect(screen.queryByText('111 111')).toBeNull();
    await settle();
    expect(screen.getByText('Invalid authenticator key')).toBeTruthy();
  });

  it('says the key is invalid, with no actions, when the key gives no code', async () => {
    hostAnswering({ invalid: true });
    render(<TotpField itemId="item-1" />);
    await settle();
    expect(screen.getByText('Invalid authenticator key')).toBeTruthy();
    expect(screen.queryByLabelText('Copy verification code')).toBeNull();
  });

  it('stops asking once the display is gone', async () => {
    const host = hostAnswering({ code: '111111', period: 30, remaining: 20 });
    const { unmount } = render(<TotpField itemId="item-1" />);
    await settle();
    unmount();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(5000);
    });
    expect(host.callsOf('totp_codes')).toHaveLength(1);
  });

  it('chip: hidden without a code; a click copies without reaching the row', async () => {
    hostAnswering(null);
    const { unmount } = render(<TotpChip itemId="none" always />);
    await settle();
    expect(screen.queryByTitle('Copy verification code')).toBeNull();
    unmount();

    const host = hostAnswering({ code: '246810', period: 30, remaining: 12 });
    const rowClick = vi.fn();
    render(
      <div onClick={rowClick}>
        <TotpChip itemId="item-2" always={false} />
      </div>,
    );
    await settle();
    const chip = screen.getByTitle('Copy verification code');
    expect(chip.className).toContain('totp-chip-wide-only');
    fireEvent.click(chip);
    expect(rowClick).not.toHaveBeenCalled();
    expect(host.callsOf('copy')).toEqual([{ text: '246810', label: 'Verification code' }]);
  });

  it('countdown: arc proportional to the time left, danger from seven seconds, redrawn in place', async () => {
    const remaining = signal(15);
    const { container } = render(<TotpCountdown remaining={remaining} period={signal(30)} diameter={28} />);
    const ring = container.firstElementChild;
    const arc = () => container.querySelector('.totp-countdown-arc')!.getAttribute('stroke-dasharray')!;
    const circumference = 2 * Math.PI * 11;
    expect(parseFloat(arc())).toBeCloseTo(circumference / 2);
    expect(container.querySelector('.totp-countdown-danger')).toBeNull();
    await act(() => {
      remaining.value = 7;
    });
    expect(container.querySelector('.totp-countdown-danger')).toBeTruthy();
    expect(parseFloat(arc())).toBeCloseTo((circumference * 7) / 30);
    expect(screen.getByText('7')).toBeTruthy();
    expect(container.firstElementChild).toBe(ring);
  });
});
