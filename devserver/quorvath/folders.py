"""Folder endpoints; a folder belongs to one account and its name is encrypted."""

import uuid

from . import users
from .errors import not_found


def record(row):
    return {"id": row["id"], "name": row["name"], "revisionDate": row["revision_date"],
            "object": "folder"}


def list_for(db, user_id):
    return [record(r) for r in db.execute(
        "SELECT * FROM folders WHERE user_id = ? ORDER BY rowid", (user_id,))]


def _own(db, user_id, folder_id):
    row = db.execute("SELECT * FROM folders WHERE id = ? AND user_id = ?",
                     (folder_id, user_id)).fetchone()
    if row is None:
        raise not_found()
    return row


def _name(request):
    return request.body().str("name", required=True, encrypted=True, max_length=1000)


def list_folders(request):
    with request.services.store.transaction() as db:
        return {"data": list_for(db, request.user["id"]), "continuationToken": None,
                "object": "list"}


def get(request, id):
    with request.services.store.transaction() as db:
        return record(_own(db, request.user["id"], id))


def create(request):
    name = _name(request)
    services, user_id = request.services, request.user["id"]
    folder_id = str(uuid.uuid4())
    with services.store.transaction() as db:
        now = services.clock.now_iso()
        db.execute("INSERT INTO folders (id, user_id, name, revision_date) VALUES (?, ?, ?, ?)",
                   (folder_id, user_id, name, now))
        users.touch(db, user_id, now)
        return record(_own(db, user_id, folder_id))


def rename(request, id):
    name = _name(request)
    services, user_id = request.services, request.user["id"]
    with services.store.transaction() as db:
        _own(db, user_id, id)
        now = services.clock.now_iso()
        db.execute("UPDATE folders SET name = ?, revision_date = ? WHERE id = ?", (name, now, id))
        users.touch(db, user_id, now)
        return record(_own(db, user_id, id))


def delete(request, id):
    services, user_id = request.services, request.user["id"]
    with services.store.transaction() as db:
        _own(db, user_id, id)
        # Items in the folder stay; the foreign key clears their folder.
        db.execute("DELETE FROM folders WHERE id = ?", (id,))
        users.touch(db, user_id, services.clock.now_iso())


def register_routes(router):
    router.add("GET", "/api/folders", list_folders)
    router.add("POST", "/api/folders", create)
    router.add("GET", "/api/folders/{id}", get)
    router.add("PUT", "/api/folders/{id}", rename)
    router.add("DELETE", "/api/folders/{id}", delete)
