"""Sends: text and file shares with their dates, access limits and optional password."""

import base64
import datetime
import json
import secrets
import uuid

from . import users
from .clock import format_iso, parse_iso
from .errors import bad_request, not_found
from .files import MAX_FILE_SIZE, size_name
from .passwords import hash_secret
from .validation import invalid

TEXT, FILE = 0, 1
_MAX_DELETION_DAYS = 31


def _access_id(send_id):
    return base64.urlsafe_b64encode(uuid.UUID(send_id).bytes_le).rstrip(b"=").decode("ascii")


def record(row):
    data = json.loads(row["data"])
    file_record = None
    if row["type"] == FILE:
        file_record = {"id": row["file_id"], "fileName": (data.get("file") or {}).get("fileName"),
                       "size": str(row["file_size"]), "sizeName": size_name(row["file_size"])}
    return {
        "id": row["id"], "accessId": _access_id(row["id"]), "type": row["type"],
        "name": data.get("name"), "notes": data.get("notes"),
        "file": file_record, "text": data.get("text") if row["type"] == TEXT else None,
        "key": row["key"], "maxAccessCount": row["max_access_count"],
        "accessCount": row["access_count"], "password": row["password_hash"],
        "disabled": bool(row["disabled"]), "hideEmail": bool(row["hide_email"]),
        "revisionDate": row["revision_date"], "expirationDate": row["expiration_date"],
        "deletionDate": row["deletion_date"], "object": "send",
    }


def purge_expired(db, services, user_id):
    """Sends past their deletion date are gone, as the server's clean-up would have removed them."""
    now = services.clock.now_iso()
    gone = [r["id"] for r in db.execute(
        "SELECT id FROM sends WHERE user_id = ? AND deletion_date <= ?", (user_id, now))]
    for send_id in gone:
        db.execute("DELETE FROM sends WHERE id = ?", (send_id,))
        services.files.remove_send_files(send_id)


def list_for(db, services, user_id):
    purge_expired(db, services, user_id)
    return [record(r) for r in db.execute("SELECT * FROM sends WHERE user_id = ? ORDER BY rowid",
                                          (user_id,))]


class SendRequest:
    def __init__(self, body, clock):
        self.type = body.int("type", required=True, minimum=0, maximum=1)
        self.key = body.str("key", required=True, encrypted=True, max_length=1000)
        self.max_access_count = body.int("maxAccessCount", minimum=1, maximum=2 ** 31 - 1)
        self.expiration = self._date(body, "expirationDate")
        self.deletion = self._date(body, "deletionDate", required=True)
        self.password = body.str("password", max_length=1000)
        self.disabled = body.bool("disabled")
        self.hide_email = body.bool("hideEmail")
        self.data = {"name": body.str("name", required=True, encrypted=True, max_length=1000),
                     "notes": body.str("notes", encrypted=True, max_length=1000)}
        text = body.obj("text")
        file = body.obj("file")
        if self.type == TEXT:
            if text is None:
                raise invalid("Text", "The Text field is required for a text send.")
            self.data["text"] = {"text": text.str("text", encrypted=True, max_length=1000),
                                 "hidden": text.bool("hidden")}
        elif file is not None:
            self.data["file"] = {"fileName": file.str("fileName", required=True, encrypted=True,
                                                      max_length=1000)}
        now = clock.now()
        if self.deletion - now > datetime.timedelta(days=_MAX_DELETION_DAYS):
            raise bad_request("You cannot have a Send with a deletion date that far into the "
                              "future. Adjust the Deletion Date to a value less than 31 days "
                              "from now and try again.")

    @staticmethod
    def _date(body, key, required=False):
        text = body.str(key, required=required)
        if text is None:
            return None
        moment = parse_iso(text)
        if moment is None:
            raise invalid(body.field(key), f"The field {body.field(key)} is not a valid date.")
        return moment

    def refuse_if_over(self, clock):
        """A new send must not be expired or deleted the moment it is made."""
        now = clock.now()
        if self.expiration is not None and self.expiration <= now:
            raise bad_request("You cannot create a Send that is already expired. Adjust the "
                              "expiration date and try again.")
        if self.deletion <= now:
            raise bad_request("You cannot create a Send that is already deleted. Adjust the "
                              "deletion date and try again.")


def _insert(db, services, user_id, send, file_id=None, file_size=None):
    send_id = str(uuid.uuid4())
    now = services.clock.now_iso()
    db.execute(
        "INSERT INTO sends (id, user_id, type, data, key, password_hash, max_access_count, "
        "disabled, hide_email, expiration_date, deletion_date, revision_date, file_id, file_size) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        (send_id, user_id, send.type, json.dumps(send.data), send.key,
         hash_secret(send.password) if send.password else None, send.max_access_count,
         int(send.disabled), int(send.hide_email),
         format_iso(send.expiration) if send.expiration else None, format_iso(send.deletion),
         now, file_id, file_size))
    users.touch(db, user_id, now)
    return send_id


def _own(db, services, user_id, send_id):
    purge_expired(db, services, user_id)
    row = db.execute("SELECT * FROM sends WHERE id = ? AND user_id = ?",
                     (send_id, user_id)).fetchone()
    if row is None:
        raise not_found()
    return row


def create(request):
    services = request.services
    send = SendRequest(request.body(), services.clock)
    if send.type == FILE:
        raise bad_request("File sends must be created with the file/v2 endpoint.")
    send.refuse_if_over(services.clock)
    with services.store.transaction() as db:
        send_id = _insert(db, services, request.user["id"], send)
        return record(_own(db, services, request.user["id"], send_id))


def create_file(request):
    services = request.services
    body = request.body()
    send = SendRequest(body, services.clock)
    length = body.int("fileLength", required=True, minimum=1)
    if send.type != FILE or "file" not in send.data:
        raise bad_request("A file send needs type 1 and a file name.", "File")
    if length > MAX_FILE_SIZE:
        raise bad_request("Max file size is 500 MB.")
    send.refuse_if_over(services.clock)
    file_id = secrets.token_hex(16)
    with services.store.transaction() as db:
        send_id = _insert(db, services, request.user["id"], send, file_id, length)
        answer = record(_own(db, services, request.user["id"], send_id))
    return {"fileUploadType": 0, "object": "send-fileUpload",
            "url": f"/sends/{send_id}/file/{file_id}", "sendResponse": answer}


def upload(request, id, fileId):
    services = request.services
    user_id = request.user["id"]
    with services.store.transaction() as db:
        row = _own(db, services, user_id, id)
        if row["file_id"] != fileId:
            raise not_found()
        if row["file_uploaded"]:
            raise bad_request("This send's file has already been uploaded.")
    incoming = services.files.receive(request.stream, request.header("Content-Type"),
                                      row["file_size"])
    try:
        with services.store.transaction() as db:
            _own(db, services, user_id, id)
            services.files.keep(incoming, services.files.send_path(id, fileId))
            db.execute("UPDATE sends SET file_uploaded = 1 WHERE id = ?", (id,))
    finally:
        services.files.discard(incoming)


def update(request, id):
    services = request.services
    send = SendRequest(request.body(), services.clock)
    user_id = request.user["id"]
    with services.store.transaction() as db:
        row = _own(db, services, user_id, id)
        if send.type != row["type"]:
            raise bad_request("Sends' types cannot be changed.")
        if row["type"] == FILE:
            # The file itself stays; only its (encrypted) name may change.
            stored_file = json.loads(row["data"]).get("file")
            send.data["file"] = send.data.get("file") or stored_file
        password = hash_secret(send.password) if send.password else row["password_hash"]
        now = services.clock.now_iso()
        db.execute(
            "UPDATE sends SET data = ?, key = ?, password_hash = ?, max_access_count = ?, "
            "disabled = ?, hide_email = ?, expiration_date = ?, deletion_date = ?, "
            "revision_date = ? WHERE id = ?",
            (json.dumps(send.data), send.key, password, send.max_access_count,
             int(send.disabled), int(send.hide_email),
             format_iso(send.expiration) if send.expiration else None,
             format_iso(send.deletion), now, id))
        users.touch(db, user_id, now)
        return record(_own(db, services, user_id, id))


def remove_password(request, id):
    services = request.services
    user_id = request.user["id"]
    with services.store.transaction() as db:
        _own(db, services, user_id, id)
        now = services.clock.now_iso()
        db.execute("UPDATE sends SET password_hash = NULL, revision_date = ? WHERE id = ?",
                   (now, id))
        users.touch(db, user_id, now)
        return record(_own(db, services, user_id, id))


def delete(request, id):
    services = request.services
    user_id = request.user["id"]
    with services.store.transaction() as db:
        _own(db, services, user_id, id)
        db.execute("DELETE FROM sends WHERE id = ?", (id,))
        users.touch(db, user_id, services.clock.now_iso())
    services.files.remove_send_files(id)


def get(request, id):
    with request.services.store.transaction() as db:
        return record(_own(db, request.services, request.user["id"], id))


def register_routes(router):
    router.add("POST", "/api/sends", create)
    router.add("POST", "/api/sends/file/v2", create_file)
    router.add("GET", "/api/sends/{id}", get)
    router.add("PUT", "/api/sends/{id}", update)
    router.add("DELETE", "/api/sends/{id}", delete)
    router.add("PUT", "/api/sends/{id}/remove-password", remove_password)
    router.add("POST", "/api/sends/{id}/file/{fileId}", upload)
