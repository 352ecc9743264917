"""Access tokens (HS256 JWTs), refresh tokens and signed download links."""

import base64
import hashlib
import hmac
import json
import secrets

from . import storage
from .errors import Unauthorized
from .passwords import token_hash

REFRESH_LIFETIME = 30 * 24 * 3600
DOWNLOAD_LIFETIME = 3600
_SECRET_KEY = "jwt_secret"


def _b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode("ascii")


def _unb64url(text):
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


class TokenService:
    def __init__(self, store, clock, access_lifetime):
        self._store = store
        self._clock = clock
        self.access_lifetime = access_lifetime
        self._secret = None

    def _key(self):
        """The signing secret, made once and kept in the database so tokens survive restarts."""
        if self._secret is None:
            with self._store.transaction() as db:
                value = storage.get_meta(db, _SECRET_KEY)
                if value is None:
                    value = secrets.token_hex(32)
                    storage.set_meta(db, _SECRET_KEY, value)
            self._secret = bytes.fromhex(value)
        return self._secret

    def forget_secret(self):
        self._secret = None

    def _sign(self, message):
        return hmac.new(self._key(), message, hashlib.sha256).digest()

    def access_token(self, user, device_identifier):
        now = int(self._clock.timestamp())
        header = {"alg": "HS256", "typ": "JWT"}
        claims = {
            "nbf": now, "exp": now + self.access_lifetime, "iss": "quorvath-devserver",
            "sub": user["id"], "email": user["email"], "email_verified": True,
            "name": user["name"] or "", "premium": True, "sstamp": user["security_stamp"],
            "device": device_identifier, "scope": ["api", "offline_access"],
            "amr": ["Application"],
        }
        signing_input = ".".join(_b64url(json.dumps(p, separators=(",", ":")).encode())
                                 for p in (header, claims))
        return signing_input + "." + _b64url(self._sign(signing_input.encode("ascii")))

    def verify_access_token(self, token):
        """The claims of a valid, unexpired token signed by this server; else Unauthorized."""
        try:
            header_b64, claims_b64, signature_b64 = token.split(".")
            signature = _unb64url(signature_b64)
            header = json.loads(_unb64url(header_b64))
            claims = json.loads(_unb64url(claims_b64))
        except (ValueError, UnicodeDecodeError):
            raise Unauthorized() from None
        expected = self._sign(f"{header_b64}.{claims_b64}".encode("ascii"))
        if not isinstance(header, dict) or header.get("alg") != "HS256" \
                or not hmac.compare_digest(signature, expected):
            raise Unauthorized()
        if not isinstance(claims, dict) or not isinstance(claims.get("exp"), int) \
                or claims["exp"] <= self._clock.timestamp():
            raise Unauthorized("invalid_token")
        return claims

    def issue_refresh_token(self, db, user_id, device_identifier):
        token = secrets.token_urlsafe(48)
        db.execute("INSERT INTO refresh_tokens (token_hash, user_id, device_identifier, expires) "
                   "VALUES (?, ?, ?, ?)",
                   (token_hash(token), user_id, device_identifier,
                    self._clock.timestamp() + REFRESH_LIFETIME))
        return token

    def redeem_refresh_token(self, db, token):
        """Use up a refresh token: gives (user id, device identifier), or None when unknown
        or expired. Each refresh token works once; its successor comes with the answer."""
        row = db.execute("SELECT user_id, device_identifier, expires FROM refresh_tokens "
                         "WHERE token_hash = ?", (token_hash(token),)).fetchone()
        if row is None:
            return None
        db.execute("DELETE FROM refresh_tokens WHERE token_hash = ?", (token_hash(token),))
        if row["expires"] <= self._clock.timestamp():
            return None
        return row["user_id"], row["device_identifier"]

    def download_token(self, purpose):
        """A link token for one file: the purpose names it, the expiry bounds it."""
        expires = int(self._clock.timestamp()) + DOWNLOAD_LIFETIME
        message = f"{purpose}|{expires}".encode("utf-8")
        return f"{expires}.{_b64url(self._sign(message))}"

    def check_download_token(self, purpose, token):
        expires_text, _, signature = (token or "").partition(".")
        if not expires_text.isdigit() or int(expires_text) <= self._clock.timestamp():
            return False
        expected = _b64url(self._sign(f"{purpose}|{expires_text}".encode("utf-8")))
        return hmac.compare_digest(signature.encode("ascii", "replace"), expected.encode("ascii"))
