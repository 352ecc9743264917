"""The identity endpoints: prelogin, registration and the token endpoint's two grants."""

import base64
import binascii
import re
import uuid

from . import organizations, two_factor, users, wire
from .errors import ApiError, IdentityError
from .passwords import hash_secret, verify_secret
from .validation import invalid

DEFAULT_KDF = {"kdf": 0, "kdfIterations": 600000, "kdfMemory": None, "kdfParallelism": None}
KNOWN_CLIENTS = {"web", "browser", "desktop", "mobile", "cli", "connector"}
_EMAIL = re.compile(r"^[^@\s]+@[^@\s]+\.[^@\s]+$")
_FORM_TYPE = "application/x-www-form-urlencoded"


def prelogin(request):
    body = request.body()
    email = body.str("email", required=True, max_length=256)
    with request.services.store.transaction() as db:
        user = users.by_email(db, email)
    if user is None:
        # Unknown addresses get the defaults, so the answer does not tell who has an account.
        return dict(DEFAULT_KDF)
    return _reported_kdf(request.services, user, "prelogin")


def _reported_kdf(services, user, answer):
    """The account's settings, or those a test told the server to report in this answer."""
    reported = services.witness.reported_kdf(user["email"], answer)
    if reported is not None:
        return reported
    return {"kdf": user["kdf"], "kdfIterations": user["kdf_iterations"],
            "kdfMemory": user["kdf_memory"], "kdfParallelism": user["kdf_parallelism"]}


def _read_kdf(body):
    kdf = body.int("kdf", minimum=0, maximum=1)
    kdf = 0 if kdf is None else kdf
    if kdf == 0:
        iterations = body.int("kdfIterations", minimum=600000, maximum=2000000)
        return kdf, iterations or 600000, None, None
    return (kdf, body.int("kdfIterations", required=True, minimum=2, maximum=10),
            body.int("kdfMemory", required=True, minimum=15, maximum=1024),
            body.int("kdfParallelism", required=True, minimum=1, maximum=16))


def register(request):
    services = request.services
    body = request.body()
    email = body.str("email", required=True, max_length=256)
    if not _EMAIL.match(email.strip()):
        raise invalid("Email", "The Email field is not a supported e-mail address format.")
    name = body.str("name", max_length=50)
    password_hash = body.str("masterPasswordHash", required=True, max_length=1000)
    hint = body.str("masterPasswordHint", max_length=50)
    key = body.str("key", encrypted=True, max_length=10000)
    kdf, iterations, memory, parallelism = _read_kdf(body)
    keys = body.obj("keys")
    public_key = keys.str("publicKey", max_length=10000) if keys else None
    private_key = keys.str("encryptedPrivateKey", encrypted=True, max_length=20000) if keys else None
    now = services.clock.now_iso()
    with services.store.transaction() as db:
        if users.by_email(db, email) is not None:
            address = users.normalize_email(email)
            raise ApiError(400, f"Email '{address}' is already taken.",
                           {"": [f"Email '{address}' is already taken."]})
        db.execute(
            "INSERT INTO users (id, email, name, password_hash, hint, key, public_key, private_key, "
            "kdf, kdf_iterations, kdf_memory, kdf_parallelism, security_stamp, creation_date, "
            "revision_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            (str(uuid.uuid4()), users.normalize_email(email), name, hash_secret(password_hash),
             hint, key, public_key, private_key, kdf, iterations, memory, parallelism,
             users.new_security_stamp(), now, now))
    return {"object": "register", "captchaBypassToken": None}


def token(request):
    content_type = (request.header("Content-Type") or "").split(";")[0].strip().lower()
    if content_type != _FORM_TYPE:
        raise IdentityError("invalid_request", "The request must be a URL-encoded form.")
    form = request.form()
    grant = form.get("grant_type")
    if form.get("client_id") not in KNOWN_CLIENTS:
        raise IdentityError("invalid_client", "Unknown client.")
    if grant == "password":
        return _password_grant(request, form)
    if grant == "refresh_token":
        return _refresh_grant(request, form)
    raise IdentityError("unsupported_grant_type", "The grant type is not supported.")


def _required(form, name):
    value = form.get(name, "")
    if not value:
        raise IdentityError("invalid_request", f"The {name} field is required.")
    return value


def _check_auth_email(request, username):
    """The e-mail header must name the same account as the form (base64url, no padding)."""
    header = request.header("Auth-Email") or ""
    try:
        named = base64.urlsafe_b64decode(header + "=" * (-len(header) % 4)).decode("utf-8")
    except (binascii.Error, ValueError):
        named = None
    if "=" in header or not header or named is None \
            or users.normalize_email(named) != users.normalize_email(username):
        raise IdentityError("invalid_request", "Auth-Email header invalid.")


def _password_grant(request, form):
    services = request.services
    username = _required(form, "username")
    password_hash = _required(form, "password")
    if "api" not in _required(form, "scope").split():
        raise IdentityError("invalid_scope", "The scope must include api.")
    device_type = _required(form, "deviceType")
    device_identifier = _required(form, "deviceIdentifier")
    device_name = _required(form, "deviceName")
    if not device_type.isdigit() or int(device_type) > 25:
        raise IdentityError("invalid_request", "The deviceType field is not valid.")
    _check_auth_email(request, username)
    clock = services.clock
    with services.store.transaction() as db:
        user = users.by_email(db, username)
        if user is None or not verify_secret(password_hash, user["password_hash"]):
            raise IdentityError("invalid_grant", "invalid_username_or_password",
                                message="Username or password is incorrect. Try again.")
        _record_device(db, request, user["id"], device_identifier, int(device_type), device_name,
                       clock.now_iso())
        refusal, remember_token = _second_factor(db, clock, user, form, device_identifier)
        if refusal is None:
            organizations.accept_invitations(db, clock, user)
            answer = _login_answer(services, db, user, device_identifier, remember_token)
    if refusal is not None:
        # Raised only now, so that the mailed code and the device record are kept.
        raise refusal
    return answer


def _second_factor(db, clock, user, form, device_identifier):
    """Check the second factor when the account has one.

    Gives (refusal, remember token): the refusal asking for a factor, or the token that
    stands in for it later when the client asked to be remembered.
    """
    if not two_factor.providers(db, user["id"]):
        return None, None
    token_value = form.get("twoFactorToken", "")
    provider_text = form.get("twoFactorProvider", "")
    if not token_value or not provider_text.isdigit():
        return two_factor.challenge(db, clock, user), None
    provider = int(provider_text)
    if not two_factor.verify(db, clock, user, provider, token_value, device_identifier):
        message = None if provider == two_factor.REMEMBER else "Two-step token is invalid. Try again."
        return two_factor.challenge(db, clock, user, message), None
    if form.get("twoFactorRemember") == "1" and provider != two_factor.REMEMBER:
        return None, two_factor.remember_device(db, clock, user["id"], device_identifier)
    return None, None


def _login_answer(services, db, user, device_identifier, remember_token):
    answer = _token_answer(services, db, user, device_identifier)
    kdf = _reported_kdf(services, user, "token")
    answer.update({
        "Key": user["key"], "PrivateKey": user["private_key"], "Kdf": kdf["kdf"],
        "KdfIterations": kdf["kdfIterations"], "KdfMemory": kdf["kdfMemory"],
        "KdfParallelism": kdf["kdfParallelism"], "ResetMasterPassword": False,
        "ForcePasswordReset": False,
        "MasterPasswordPolicy": {"Object": "masterPasswordPolicy"},
        "UserDecryptionOptions": {"HasMasterPassword": True, "Object": "userDecryptionOptions"},
    })
    if remember_token:
        answer["TwoFactorToken"] = remember_token
    return answer


def _record_device(db, request, user_id, identifier, device_type, name, now_iso):
    db.execute(
        "INSERT INTO devices (user_id, identifier, type, name, client_name, client_version, "
        "last_login) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(user_id, identifier) DO UPDATE SET "
        "type = excluded.type, name = excluded.name, client_name = excluded.client_name, "
        "client_version = excluded.client_version, last_login = excluded.last_login",
        (user_id, identifier, device_type, name, request.header(wire.CLIENT_NAME_HEADER),
         request.header(wire.CLIENT_VERSION_HEADER), now_iso))


def _token_answer(services, db, user, device_identifier):
    return {
        "access_token": services.tokens.access_token(user, device_identifier),
        "expires_in": services.tokens.access_lifetime,
        "token_type": "Bearer",
        "refresh_token": services.tokens.issue_refresh_token(db, user["id"], device_identifier),
        "scope": "api offline_access",
    }


def _refresh_grant(request, form):
    services = request.services
    refresh_token = _required(form, "refresh_token")
    with services.store.transaction() as db:
        redeemed = services.tokens.redeem_refresh_token(db, refresh_token)
        services.witness.saw_refresh_token(refresh_token, redeemed[0] if redeemed else None)
        user = users.by_id(db, redeemed[0]) if redeemed else None
        if user is None:
            # The identity host names no reason for a refused refresh.
            raise IdentityError("invalid_grant")
        return _token_answer(services, db, user, redeemed[1])


def register_routes(router):
    router.add("POST", "/identity/accounts/prelogin", prelogin, auth=False)
    router.add("POST", "/identity/accounts/register", register, auth=False)
    router.add("POST", "/identity/connect/token", token, auth=False)

