"""Item attachments: announce, upload, ask for a download link, download and delete."""

import uuid

from . import access, cipher_views, users
from .app import Response
from .errors import bad_request, not_found
from .files import MAX_FILE_SIZE


def _touch(db, services, cipher_id, user_id):
    now = services.clock.now_iso()
    db.execute("UPDATE ciphers SET revision_date = ? WHERE id = ?", (now, cipher_id))
    users.touch(db, user_id, now)


def _attachment(db, cipher_id, attachment_id):
    row = db.execute("SELECT * FROM attachments WHERE id = ? AND cipher_id = ?",
                     (attachment_id, cipher_id)).fetchone()
    if row is None:
        raise not_found()
    return row


def announce(request, id):
    services = request.services
    body = request.body()
    key = body.str("key", required=True, encrypted=True, max_length=1000)
    file_name = body.str("fileName", required=True, encrypted=True, max_length=1000)
    file_size = body.int("fileSize", required=True, minimum=1)
    body.bool("adminRequest")
    if file_size > MAX_FILE_SIZE:
        raise bad_request("Max file size is 500 MB.")
    attachment_id = uuid.uuid4().hex[:20]
    with services.store.transaction() as db:
        access.editable_cipher(db, request.user["id"], id)
        db.execute("INSERT INTO attachments (id, cipher_id, file_name, key, size) "
                   "VALUES (?, ?, ?, ?, ?)", (attachment_id, id, file_name, key, file_size))
        _touch(db, services, id, request.user["id"])
        cipher = cipher_views.answer(db, services, request.user["id"], id)
    return {"attachmentId": attachment_id,
            "url": f"{services.base_url}/api/ciphers/{id}/attachment/{attachment_id}",
            "fileUploadType": 0, "cipherResponse": cipher, "cipherMiniResponse": None,
            "object": "attachment-fileUpload"}


def upload(request, id, attachmentId):
    services = request.services
    with services.store.transaction() as db:
        access.editable_cipher(db, request.user["id"], id)
        expected = _attachment(db, id, attachmentId)
        if expected["uploaded"]:
            raise bad_request("This attachment has already been uploaded.")
    incoming = services.files.receive(request.stream, request.header("Content-Type"),
                                      expected["size"])
    try:
        with services.store.transaction() as db:
            _attachment(db, id, attachmentId)
            services.files.keep(incoming, services.files.attachment_path(id, attachmentId))
            db.execute("UPDATE attachments SET uploaded = 1 WHERE id = ?", (attachmentId,))
            _touch(db, services, id, request.user["id"])
    finally:
        services.files.discard(incoming)


def link(request, id, attachmentId):
    services = request.services
    with services.store.transaction() as db:
        access.cipher_with_rights(db, request.user["id"], id)
        row = _attachment(db, id, attachmentId)
        if not row["uploaded"]:
            raise not_found()
        return cipher_views.attachment_record(services, row)


def delete(request, id, attachmentId):
    services = request.services
    with services.store.transaction() as db:
        access.editable_cipher(db, request.user["id"], id)
        _attachment(db, id, attachmentId)
        db.execute("DELETE FROM attachments WHERE id = ?", (attachmentId,))
        _touch(db, services, id, request.user["id"])
    services.files.discard(services.files.attachment_path(id, attachmentId))


def download(request, cipherId, attachmentId):
    services = request.services
    if not services.tokens.check_download_token(cipher_views.download_purpose(cipherId, attachmentId),
                                                request.query.get("token")):
        raise not_found()
    with services.store.transaction() as db:
        row = _attachment(db, cipherId, attachmentId)
        if not row["uploaded"]:
            raise not_found()
    return Response(200, content_type="application/octet-stream",
                    file_path=services.files.attachment_path(cipherId, attachmentId))


def register_routes(router):
    router.add("POST", "/api/ciphers/{id}/attachment/v2", announce)
    router.add("POST", "/api/ciphers/{id}/attachment/{attachmentId}", upload)
    router.add("GET", "/api/ciphers/{id}/attachment/{attachmentId}", link)
    router.add("DELETE", "/api/ciphers/{id}/attachment/{attachmentId}", delete)
    router.add("GET", "/attachments/{cipherId}/{attachmentId}", download, auth=False)
