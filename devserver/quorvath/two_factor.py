"""Two-step login: authenticator codes (RFC 6238), e-mailed codes and remembered devices."""

import base64
import binascii
import hashlib
import hmac
import json
import secrets
import struct

from . import mail, users
from .errors import IdentityError, bad_request
from .passwords import token_hash, verify_secret

AUTHENTICATOR = 0
EMAIL = 1
REMEMBER = 5
SUPPORTED = (AUTHENTICATOR, EMAIL)

_STEP = 30
_DIGITS = 6
_EMAIL_CODE_LIFETIME = 10 * 60
_REMEMBER_LIFETIME = 30 * 24 * 3600


def providers(db, user_id):
    rows = db.execute("SELECT provider, data FROM two_factor WHERE user_id = ? ORDER BY provider",
                      (user_id,)).fetchall()
    return {row["provider"]: json.loads(row["data"]) for row in rows}


def set_providers(db, user_id, configured):
    """Replace an account's providers; `configured` maps provider number to its settings."""
    db.execute("DELETE FROM two_factor WHERE user_id = ?", (user_id,))
    for provider, data in configured.items():
        db.execute("INSERT INTO two_factor (user_id, provider, data) VALUES (?, ?, ?)",
                   (user_id, provider, json.dumps(data)))


def decode_secret(secret):
    """The key bytes of a base32 authenticator secret (spaces and padding optional)."""
    text = secret.replace(" ", "").upper()
    return base64.b32decode(text + "=" * (-len(text) % 8))


def totp(key, counter):
    digest = hmac.new(key, struct.pack(">Q", counter), hashlib.sha1).digest()
    offset = digest[-1] & 0x0F
    value = struct.unpack(">I", digest[offset:offset + 4])[0] & 0x7FFFFFFF
    return str(value % 10 ** _DIGITS).zfill(_DIGITS)


def _authenticator_ok(data, code, timestamp):
    try:
        key = decode_secret(data.get("secret", ""))
    except (binascii.Error, ValueError):
        return False
    counter = int(timestamp // _STEP)
    # One step either side, for clocks that drift a little.
    return any(hmac.compare_digest(totp(key, counter + delta), code) for delta in (-1, 0, 1))


def mask_email(email):
    local, _, domain = email.partition("@")
    shown = local[:2] if len(local) > 3 else local[:1]
    return f"{shown}{'*' * max(len(local) - len(shown), 1)}@{domain}"


def send_email_code(db, clock, user):
    code = str(secrets.randbelow(10 ** _DIGITS)).zfill(_DIGITS)
    db.execute("INSERT INTO email_codes (user_id, code, expires) VALUES (?, ?, ?)",
               (user["id"], code, clock.timestamp() + _EMAIL_CODE_LIFETIME))
    mail.send(db, user["email"], "Your Two-step Login Verification Code",
              f"Your two-step verification code is: {code}\r\n\r\n"
              "Use this code to complete logging in.", code)


def _email_code_ok(db, clock, user_id, code):
    now = clock.timestamp()
    db.execute("DELETE FROM email_codes WHERE expires <= ?", (now,))
    row = db.execute("SELECT rowid FROM email_codes WHERE user_id = ? AND code = ?",
                     (user_id, code)).fetchone()
    if row is None:
        return False
    db.execute("DELETE FROM email_codes WHERE user_id = ?", (user_id,))
    return True


def verify(db, clock, user, provider, token, device_identifier):
    """Whether `token` is a valid second factor of `provider` for this account and device."""
    configured = providers(db, user["id"])
    token = (token or "").replace(" ", "")
    if provider == AUTHENTICATOR and AUTHENTICATOR in configured:
        return _authenticator_ok(configured[AUTHENTICATOR], token, clock.timestamp())
    if provider == EMAIL and EMAIL in configured:
        return _email_code_ok(db, clock, user["id"], token)
    if provider == REMEMBER:
        row = db.execute("SELECT remember_token_hash, remember_expires FROM devices "
                         "WHERE user_id = ? AND identifier = ?",
                         (user["id"], device_identifier)).fetchone()
        return bool(row and row["remember_token_hash"]
                    and hmac.compare_digest(row["remember_token_hash"], token_hash(token))
                    and row["remember_expires"] > clock.timestamp())
    return False


def remember_device(db, clock, user_id, device_identifier):
    """A token that stands in for the second factor on this device for a while."""
    token = secrets.token_urlsafe(32)
    db.execute("UPDATE devices SET remember_token_hash = ?, remember_expires = ? "
               "WHERE user_id = ? AND identifier = ?",
               (token_hash(token), clock.timestamp() + _REMEMBER_LIFETIME, user_id,
                device_identifier))
    return token


def challenge(db, clock, user, message=None):
    """The refusal that asks for a second factor, listing the account's providers.

    When e-mail is the only provider the code goes out at once, since the client has
    nothing else to offer the user.
    """
    configured = providers(db, user["id"])
    if list(configured) == [EMAIL]:
        send_email_code(db, clock, user)
    details = {}
    for provider, data in configured.items():
        details[str(provider)] = ({"Email": mask_email(data.get("email") or user["email"])}
                                  if provider == EMAIL else None)
    return IdentityError(
        "invalid_grant", "Two factor required.", message=message,
        extra={"TwoFactorProviders": [str(p) for p in configured],
               "TwoFactorProviders2": details,
               "MasterPasswordPolicy": {"Object": "masterPasswordPolicy"}})


def send_email_login(request):
    services = request.services
    body = request.body()
    email = body.str("email", required=True, max_length=256)
    password_hash = body.str("masterPasswordHash", required=True)
    with services.store.transaction() as db:
        user = users.by_email(db, email)
        if user is None or not verify_secret(password_hash, user["password_hash"]):
            raise bad_request("Username or password is incorrect. Try again.")
        if EMAIL not in providers(db, user["id"]):
            raise bad_request("Email two-step login is not enabled for this account.")
        send_email_code(db, services.clock, user)


def register_routes(router):
    router.add("POST", "/api/two-factor/send-email-login", send_email_login, auth=False)
