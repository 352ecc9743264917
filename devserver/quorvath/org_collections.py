"""Collections of an organisation: list, create, details, rename, delete."""

import uuid

from . import access, organizations
from .errors import bad_request, not_found


def record(row, object_name="collection"):
    return {"id": row["id"], "organizationId": row["organization_id"], "name": row["name"],
            "externalId": row["external_id"], "object": object_name}


def sync_records(db, user_id):
    """The collections the account may use, with its rights, as the sync lists them."""
    rights = access.collection_rights(db, user_id)
    found = []
    for collection_id, (_, held) in rights.items():
        row = db.execute("SELECT * FROM collections WHERE id = ?", (collection_id,)).fetchone()
        found.append(dict(record(row, "collectionDetails"), readOnly=not held.edit,
                          hidePasswords=not held.view_password, manage=held.manage))
    return sorted(found, key=lambda c: c["id"])


def _collection(db, organization_id, collection_id):
    row = db.execute("SELECT * FROM collections WHERE id = ? AND organization_id = ?",
                     (collection_id, organization_id)).fetchone()
    if row is None:
        raise not_found()
    return row


def list_collections(request, id):
    user_id = request.user["id"]
    with request.services.store.transaction() as db:
        member = access.require_member(db, id, user_id)
        if member["type"] in access.ADMIN_TYPES:
            rows = db.execute("SELECT * FROM collections WHERE organization_id = ? ORDER BY rowid",
                              (id,)).fetchall()
        else:
            rows = db.execute("SELECT c.* FROM collections c JOIN collection_members cm ON "
                              "cm.collection_id = c.id WHERE c.organization_id = ? AND "
                              "cm.membership_id = ? ORDER BY c.rowid", (id, member["id"])).fetchall()
    return {"data": [record(r) for r in rows], "continuationToken": None, "object": "list"}


def _read(request):
    body = request.body()
    return (body.str("name", required=True, encrypted=True, max_length=1000),
            body.str("externalId", max_length=300), body.objects("users"))


def _assign(db, organization_id, collection_id, entries):
    """Replace who is assigned to the collection with `entries` ({id: membership id, ...})."""
    db.execute("DELETE FROM collection_members WHERE collection_id = ?", (collection_id,))
    for entry in entries:
        membership_id = entry.str("id", required=True)
        if db.execute("SELECT 1 FROM memberships WHERE id = ? AND organization_id = ?",
                      (membership_id, organization_id)).fetchone() is None:
            raise bad_request("Invalid member.", "Users")
        organizations.grant_collections(db, membership_id, [
            (collection_id, entry.bool("readOnly"), entry.bool("hidePasswords"),
             entry.bool("manage"))])


def create(request, id):
    services = request.services
    name, external_id, entries = _read(request)
    collection_id = str(uuid.uuid4())
    now = services.clock.now_iso()
    with services.store.transaction() as db:
        access.require_admin(db, id, request.user["id"])
        db.execute("INSERT INTO collections (id, organization_id, name, external_id, "
                   "creation_date, revision_date) VALUES (?, ?, ?, ?, ?, ?)",
                   (collection_id, id, name, external_id, now, now))
        _assign(db, id, collection_id, entries)
        return record(_collection(db, id, collection_id))


def details(request, id, collectionId):
    with request.services.store.transaction() as db:
        access.require_admin(db, id, request.user["id"])
        row = _collection(db, id, collectionId)
        assigned = [{"id": r["membership_id"], "readOnly": bool(r["read_only"]),
                     "hidePasswords": bool(r["hide_passwords"]), "manage": bool(r["manage"])}
                    for r in db.execute("SELECT * FROM collection_members WHERE collection_id = ? "
                                        "ORDER BY rowid", (collectionId,))]
    return dict(record(row, "collectionAccessDetails"), groups=[], users=assigned)


def rename(request, id, collectionId):
    services = request.services
    name, external_id, entries = _read(request)
    with services.store.transaction() as db:
        access.require_admin(db, id, request.user["id"])
        _collection(db, id, collectionId)
        db.execute("UPDATE collections SET name = ?, external_id = ?, revision_date = ? "
                   "WHERE id = ?", (name, external_id, services.clock.now_iso(), collectionId))
        _assign(db, id, collectionId, entries)
        return record(_collection(db, id, collectionId))


def delete(request, id, collectionId):
    with request.services.store.transaction() as db:
        access.require_admin(db, id, request.user["id"])
        _collection(db, id, collectionId)
        db.execute("DELETE FROM collections WHERE id = ?", (collectionId,))


def register_routes(router):
    router.add("GET", "/api/organizations/{id}/collections", list_collections)
    router.add("POST", "/api/organizations/{id}/collections", create)
    router.add("GET", "/api/organizations/{id}/collections/{collectionId}/details", details)
    router.add("PUT", "/api/organizations/{id}/collections/{collectionId}", rename)
    router.add("DELETE", "/api/organizations/{id}/collections/{collectionId}", delete)
