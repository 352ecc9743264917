"""The control API for tests, mounted under /__test/ only when the server runs with that flag."""

import binascii
import re

from . import mail, storage, two_factor, users
from .errors import ApiError, bad_request, not_found
from .faults import Fault
from .validation import Body, invalid

_CLOCK_KEY = "clock_offset"
_SHA1 = re.compile(r"^[0-9A-Fa-f]{40}$")
_MAX_CLOCK_SHIFT = 100 * 365 * 24 * 3600
_MAX_FAULT_BYTES = 64 << 20


def stored_clock_offset(store):
    with store.transaction() as db:
        return float(storage.get_meta(db, _CLOCK_KEY) or 0)


def reset(request):
    services = request.services
    services.store.forget_everything()
    services.files.forget_everything()
    services.tokens.forget_secret()
    services.faults.clear()
    services.witness.clear()
    services.clock.set_offset(0)
    return {"ok": True}


def set_two_factor(request):
    body = request.body()
    email = body.str("email", required=True)
    configured = body.obj("providers", required=True)
    providers = {}
    for key in configured.value:
        if not key.isdigit() or int(key) not in two_factor.SUPPORTED:
            raise invalid("Providers", f"Provider {key} is not supported; use 0 or 1.")
        settings = configured.obj(key) or Body({}, key)
        if int(key) == two_factor.AUTHENTICATOR:
            secret = settings.str("secret", required=True)
            try:
                two_factor.decode_secret(secret)
            except (binascii.Error, ValueError):
                raise invalid("Secret", "The secret is not valid base32.") from None
            providers[two_factor.AUTHENTICATOR] = {"secret": secret}
        else:
            providers[two_factor.EMAIL] = {"email": settings.str("email")}
    with request.services.store.transaction() as db:
        user = users.by_email(db, email)
        if user is None:
            raise not_found()
        two_factor.set_providers(db, user["id"], providers)
    return {"ok": True}


def outbox(request):
    email = request.query.get("email")
    if not email:
        raise bad_request("The email query parameter is required.", "email")
    with request.services.store.transaction() as db:
        return mail.outbox(db, email)


def add_fault(request):
    body = request.body()
    status = body.int("status", minimum=100, maximum=599)
    delay = body.int("delayMs", minimum=0, maximum=600000) or 0
    if status is None and not delay:
        raise bad_request("A fault needs a status or a delay.")
    headers = body.obj("headers")
    headers = dict(headers.value) if headers else {}
    if not all(isinstance(name, str) and isinstance(value, str) and "\n" not in name + value
               and "\r" not in name + value for name, value in headers.items()):
        raise bad_request("Fault headers must map names to one-line texts.")
    repeat = body.int("repeat", minimum=1, maximum=_MAX_FAULT_BYTES) or 1
    if repeat > 1 and not isinstance(body.raw("body"), str):
        raise bad_request("Only a text body can be repeated.")
    if repeat * len(body.raw("body") or "") > _MAX_FAULT_BYTES:
        raise bad_request("A fault body is at most 64 MB.")
    request.services.faults.add(Fault(
        body.str("method", required=True), body.str("path", required=True), status,
        body.raw("body"), body.int("count", minimum=1) or 1, delay, headers, repeat))
    return {"ok": True}


def clear_faults(request):
    request.services.faults.clear()
    return {"ok": True}


def set_clock(request):
    offset = request.body().raw("offsetSeconds")
    if isinstance(offset, bool) or not isinstance(offset, (int, float)) \
            or not abs(offset) <= _MAX_CLOCK_SHIFT:
        raise invalid("OffsetSeconds", "The field OffsetSeconds must be a number of seconds "
                                       "within a hundred years.")
    services = request.services
    with services.store.transaction() as db:
        storage.set_meta(db, _CLOCK_KEY, str(float(offset)))
    services.clock.set_offset(offset)
    return {"ok": True, "now": services.clock.now_iso()}


def set_pwned(request):
    counts = request.body().obj("counts", required=True).value
    for digest, count in counts.items():
        if not _SHA1.match(digest) or isinstance(count, bool) or not isinstance(count, int) \
                or not 0 <= count < 2 ** 63:
            raise ApiError(400, "counts must map SHA-1 hex digests to non-negative integers.")
    with request.services.store.transaction() as db:
        db.executemany("INSERT OR REPLACE INTO pwned (sha1, count) VALUES (?, ?)",
                       [(digest.upper(), count) for digest, count in counts.items()])
    return {"ok": True}


def credentials(request):
    return request.services.witness.credentials()


def report_kdf(request):
    """Makes prelogin or the password grant report these settings for an account, whatever
    they are; the account's own settings, key and password stay as they were."""
    body = request.body()
    email = users.normalize_email(body.str("email", required=True))
    answer = body.str("answer", required=True)
    if answer not in ("prelogin", "token"):
        raise invalid("Answer", "The answer must be prelogin or token.")
    settings = {name: body.raw(name) for name in
                ("kdf", "kdfIterations", "kdfMemory", "kdfParallelism")}
    request.services.witness.report_kdf(email, answer, settings)
    return {"ok": True}


def handling_times(request):
    return request.services.handling_times.recent()


def clear_handling_times(request):
    request.services.handling_times.clear()
    return {"ok": True}


def register_routes(router):
    router.add("POST", "/__test/reset", reset, auth=False)
    router.add("POST", "/__test/two-factor", set_two_factor, auth=False)
    router.add("GET", "/__test/outbox", outbox, auth=False)
    router.add("POST", "/__test/faults", add_fault, auth=False)
    router.add("DELETE", "/__test/faults", clear_faults, auth=False)
    router.add("POST", "/__test/clock", set_clock, auth=False)
    router.add("POST", "/__test/pwned", set_pwned, auth=False)
    router.add("GET", "/__test/credentials", credentials, auth=False)
    router.add("POST", "/__test/reported-kdf", report_kdf, auth=False)
    router.add("GET", "/__test/timings", handling_times, auth=False)
    router.add("DELETE", "/__test/timings", clear_handling_times, auth=False)
