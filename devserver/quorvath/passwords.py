"""Server-side hashing of the hashes clients send: never stored as received."""

import base64
import hashlib
import hmac
import secrets

_ITERATIONS = 50_000


def hash_secret(secret):
    """A salted PBKDF2-SHA-256 record of `secret`: `pbkdf2-sha256$<iterations>$<salt>$<hash>`."""
    salt = secrets.token_bytes(16)
    digest = hashlib.pbkdf2_hmac("sha256", secret.encode("utf-8"), salt, _ITERATIONS)
    return "$".join(("pbkdf2-sha256", str(_ITERATIONS), _b64(salt), _b64(digest)))


def verify_secret(secret, record):
    if not isinstance(secret, str) or not record:
        return False
    try:
        scheme, iterations, salt, expected = record.split("$")
        if scheme != "pbkdf2-sha256":
            return False
        digest = hashlib.pbkdf2_hmac("sha256", secret.encode("utf-8"),
                                     base64.b64decode(salt), int(iterations))
    except ValueError:
        return False
    return hmac.compare_digest(_b64(digest), expected)


def token_hash(token):
    """Lookup key of a bearer-like random token (refresh, remember); such tokens are not guessable,
    so a fast digest suffices and the token itself is never stored."""
    return hashlib.sha256(token.encode("utf-8")).hexdigest()


def _b64(data):
    return base64.b64encode(data).decode("ascii")
