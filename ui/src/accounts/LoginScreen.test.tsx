import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { navigate } from '../navigation/location';
import { addingAccount, rememberedEmail, serverUrl } from '../store/store_mirror';
import { type FakeHandler, installFakeHost } from '../testing/fake_host';
import { TWO_FACTOR_METHODS } from '../testing/two_factor_methods';
import { LoginScreen } from './LoginScreen';

const twoStep = (providers: number[], providerData: Record<string, unknown> = {}) => ({
  twoFactorRequired: true,
  providers,
  providerData,
});

function type(label: string, value: string) {
  fireEvent.input(screen.getByLabelText(label), { target: { value } });
}

async function reachPasswordStep(handlers: Record<string, FakeHandler>) {
  const host = installFakeHost({ two_factor_methods: () => TWO_FACTOR_METHODS, ...handlers });
  render(<LoginScreen />);
  type('Email address', '  User@Example.com ');
  fireEvent.click(screen.getByLabelText('Remember email'));
  fireEvent.click(screen.getByText('Continue'));
  await screen.findByText('Enter your master password');
  return host;
}

async function logIn(password = 'master password') {
  type('Master password', password);
  fireEvent.click(screen.getByText('Log in with master password'));
}

describe('LoginScreen', () => {
  beforeEach(() => {
    navigate('/login', { replace: true });
    serverUrl.value = 'https://vault.example.org';
    rememberedEmail.value = null;
    addingAccount.value = false;
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it("shows the core's word on a malformed e-mail and makes no server call", async () => {
    const host = installFakeHost({ email_problem: () => 'Please enter a valid email address.' });
    render(<LoginScreen />);
    type('Email address', 'user@localhost');
    fireEvent.click(screen.getByText('Continue'));
    expect(await screen.findByText('Please enter a valid email address.')).toBeTruthy();
    expect(host.calls).toEqual([{ command: 'email_problem', args: { email: 'user@localhost' } }]);
  });

  it('asks for the server URL first when none is set', async () => {
    serverUrl.value = '';
    installFakeHost();
    render(<LoginScreen />);
    type('Email address', 'user@example.com');
    fireEvent.click(screen.getByText('Continue'));
    expect(await screen.findByText('Please set your server URL first.')).toBeTruthy();
  });

  it('starts from the remembered e-mail and forgets it when the box is cleared', async () => {
    rememberedEmail.value = 'kept@example.com';
    const host = installFakeHost();
    render(<LoginScreen />);
    expect((screen.getByLabelText('Email address') as HTMLInputElement).value).toBe('kept@example.com');
    const box = screen.getByLabelText('Remember email') as HTMLInputElement;
    expect(box.checked).toBe(true);
    fireEvent.click(box);
    fireEvent.click(screen.getByText('Continue'));
    await screen.findByText('Enter your master password');
    expect(host.callsOf('set_remembered_email')).toEqual([{ email: null }]);
  });

  it('requires the master password, then logs in with the trimmed lower-case e-mail', async () => {
    const host = await reachPasswordStep({ login: () => ({ ok: true }) });
    expect(host.callsOf('set_remembered_email')).toEqual([{ email: 'User@Example.com' }]);
    fireEvent.click(screen.getByText('Log in with master password'));
    expect(await screen.findByText('Master password is required.')).toBeTruthy();
    await logIn();
    await waitFor(() => expect(window.location.hash).toBe('#/vault'));
    expect(host.callsOf('login')).toEqual([{ email: 'user@example.com', password: 'master password' }]);
  });

  it('keeps a route taken after the vault opened while the login answer was on its way', async () => {
    await reachPasswordStep({
      login: () => {
        navigate('/vault/item-1');
        return { ok: true };
      },
    });
    await logIn();
    await waitFor(() =>
      expect(screen.getByText('Log in with master password').closest('button')?.disabled).toBe(false),
    );
    expect(window.location.hash).toBe('#/vault/item-1');
  });

  it('shows the server message, or "Login failed" without one', async () => {
    let message = 'Username or password is incorrect. Try again.';
    const host = await reachPasswordStep({
      login: () => {
        throw new Error(message);
      },
    });
    await logIn();
    expect(await screen.findByText('Username or password is incorrect. Try again.')).toBeTruthy();
    message = '';
    fireEvent.click(screen.getByText('Log in with master password'));
    expect(await screen.findByText('Login failed')).toBeTruthy();
    expect(host.callsOf('login')).toHaveLength(2);
  });

  it('stays on the password step when only unknown two-step methods are offered', async () => {
    await reachPasswordStep({ login: () => twoStep([2, 7]) });
    await logIn();
    expect(
      await screen.findByText(
        "Your account uses a two-step login method that this app doesn't support. Use a recovery code in the web vault.",
      ),
    ).toBeTruthy();
    expect(screen.getByText('Enter your master password')).toBeTruthy();
  });

  it('sends the e-mail code at once when e-mail is the only method', async () => {
    const host = await reachPasswordStep({ login: () => twoStep([1], { '1': { Email: 'u***@example.com' } }) });
    await logIn();
    expect(await screen.findByText('Enter the code sent to u***@example.com.')).toBeTruthy();
    await waitFor(() =>
      expect(host.callsOf('send_email_login_code')).toEqual([
        { email: 'user@example.com', password: 'master password' },
      ]),
    );
    await waitFor(() =>
      expect(host.callsOf('toast')).toEqual([{ message: 'Verification email sent', kind: 'success' }]),
    );
    expect(screen.getByText('Resend code')).toBeTruthy();
  });

  it('starts on the authenticator with nothing sent, and sends the code when e-mail is picked', async () => {
    const host = await reachPasswordStep({ login: () => twoStep([1, 0]) });
    await logIn();
    expect(await screen.findByText('Authenticator app')).toBeTruthy();
    expect(screen.getByText('Enter a code generated by an authenticator app.')).toBeTruthy();
    expect(host.callsOf('send_email_login_code')).toHaveLength(0);

    fireEvent.click(screen.getByText('Use another two-step login method'));
    expect(await screen.findByText('Two-step login options')).toBeTruthy();
    fireEvent.click(screen.getByText('Email'));
    expect(await screen.findByText('Enter the code sent to your email.')).toBeTruthy();
    await waitFor(() => expect(host.callsOf('send_email_login_code')).toHaveLength(1));
  });

  it('keeps the two-step step on a wrong code and sends codes without white space', async () => {
    let answers = 0;
    const host = await reachPasswordStep({
      login: (args) => {
        answers++;
        if (!args['twoFactor']) return twoStep([0]);
        return answers === 2 ? twoStep([0]) : { ok: true };
      },
    });
    await logIn();
    await screen.findByText('Authenticator app');
    expect(screen.queryByText('Use another two-step login method')).toBeNull();

    type('Verification code', '123 456');
    fireEvent.click(screen.getByText('Remember me'));
    fireEvent.click(screen.getByText('Continue'));
    expect(await screen.findByText('Invalid verification code')).toBeTruthy();
    expect(screen.getByText('Authenticator app')).toBeTruthy();

    type('Verification code', ' 654\t321 ');
    fireEvent.click(screen.getByText('Continue'));
    await waitFor(() => expect(window.location.hash).toBe('#/vault'));
    expect(host.callsOf('login').map((call) => call['twoFactor'])).toEqual([
      undefined,
      { provider: 0, token: '123456', remember: true },
      { provider: 0, token: '654321', remember: true },
    ]);
  });

  it('goes back to the password step from the two-step step with Cancel', async () => {
    await reachPasswordStep({ login: () => twoStep([3]) });
    await logIn();
    expect(await screen.findByText('YubiKey OTP')).toBeTruthy();
    fireEvent.click(screen.getByText('Cancel'));
    expect(await screen.findByText('Enter your master password')).toBeTruthy();
  });

  it('offers Cancel and an empty field while adding an account', async () => {
    rememberedEmail.value = 'kept@example.com';
    addingAccount.value = true;
    const host = installFakeHost();
    render(<LoginScreen />);
    expect(screen.getByText('Add account')).toBeTruthy();
    expect((screen.getByLabelText('Email address') as HTMLInputElement).value).toBe('');
    fireEvent.click(screen.getByText('Cancel'));
    await waitFor(() => expect(host.callsOf('cancel_add_account')).toHaveLength(1));
  });
});
