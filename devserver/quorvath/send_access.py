"""Anonymous access to a send through its share link: no bearer token, only the access id and,
for a send with a password, the password hash the recipient's client derives from the key."""

import base64
import binascii
import uuid

from .app import Response
from .errors import ApiError, not_found
from .passwords import verify_secret
from .sends import FILE, TEXT, purge_expired, record

_DOWNLOAD_PURPOSE = "send-file:{}:{}"


def _send_id(access_id):
    try:
        raw = base64.urlsafe_b64decode(access_id + "=" * (-len(access_id) % 4))
        return str(uuid.UUID(bytes_le=raw))
    except (binascii.Error, ValueError):
        raise not_found() from None


def _password(request):
    body = request.json()
    value = body.get("password") if isinstance(body, dict) else None
    return value if isinstance(value, str) and value else None


def _open_send(db, services, access_id, password):
    """The send's row when the link may open it now; each refusal answers as a real server does."""
    row = db.execute("SELECT user_id FROM sends WHERE id = ?", (_send_id(access_id),)).fetchone()
    if row is not None:
        purge_expired(db, services, row["user_id"])
    row = db.execute("SELECT * FROM sends WHERE id = ?", (_send_id(access_id),)).fetchone()
    now = services.clock.now_iso()
    if (row is None or row["disabled"]
            or (row["expiration_date"] is not None and row["expiration_date"] <= now)
            or (row["max_access_count"] is not None
                and row["access_count"] >= row["max_access_count"])
            or (row["type"] == FILE and not row["file_uploaded"])):
        raise not_found()
    if row["password_hash"]:
        if password is None:
            raise ApiError(401, "Password is required.")
        if not verify_secret(password, row["password_hash"]):
            raise ApiError(400, "Invalid password.")
    return row


def _count_access(db, send_id):
    db.execute("UPDATE sends SET access_count = access_count + 1 WHERE id = ?", (send_id,))


def access(request, accessId):
    """The send's encrypted contents; opening a text send counts as an access, a file send's
    access is counted when its file is fetched."""
    services = request.services
    password = _password(request)
    with services.store.transaction() as db:
        row = _open_send(db, services, accessId, password)
        if row["type"] == TEXT:
            _count_access(db, row["id"])
        owner = db.execute("SELECT email FROM users WHERE id = ?", (row["user_id"],)).fetchone()
        full = record(row)
    return {"id": accessId, "type": full["type"], "name": full["name"], "file": full["file"],
            "text": full["text"], "expirationDate": full["expirationDate"],
            "creatorIdentifier": None if row["hide_email"] else owner["email"],
            "object": "send-access"}


def file_link(request, id, fileId):
    """A link to the file, valid for a short while without any token of the owner's."""
    services = request.services
    password = _password(request)
    with services.store.transaction() as db:
        row = _open_send(db, services, id, password)
        if row["type"] != FILE or row["file_id"] != fileId:
            raise not_found()
        _count_access(db, row["id"])
    token = services.tokens.download_token(_DOWNLOAD_PURPOSE.format(row["id"], fileId))
    return {"id": fileId, "url": f"{services.base_url}/send-files/{row['id']}/{fileId}?token={token}",
            "object": "send-fileDownload"}


def download(request, sendId, fileId):
    services = request.services
    if not services.tokens.check_download_token(_DOWNLOAD_PURPOSE.format(sendId, fileId),
                                                request.query.get("token")):
        raise not_found()
    return Response(200, content_type="application/octet-stream",
                    file_path=services.files.send_path(sendId, fileId))


def register_routes(router):
    router.add("POST", "/api/sends/access/{accessId}", access, auth=False)
    router.add("POST", "/api/sends/{id}/access/file/{fileId}", file_link, auth=False)
    router.add("GET", "/send-files/{sendId}/{fileId}", download, auth=False)
