"""Item endpoints: create, update, share, collections, favourite and folder, trash, import."""

import json
import uuid

from . import access, cipher_views, users
from .body import IMPORT_JSON_LIMIT
from .cipher_model import CipherRequest, merged_data, store_data
from .errors import bad_request

_OUT_OF_DATE = ("The cipher you are updating is out of date. Please save your work, sync your "
                "vault, and try again.")
# Room for a whole large vault in the one request a client sends for a whole file; the bounds
# only keep a single request from occupying the server without end.
_IMPORT_LIMITS = {"ciphers": 50000, "folders": 5000, "folderRelationships": 50000}


def _check_folder(db, user_id, folder_id):
    if folder_id is None:
        return
    if db.execute("SELECT 1 FROM folders WHERE id = ? AND user_id = ?",
                  (folder_id, user_id)).fetchone() is None:
        raise bad_request("Invalid folder.", "FolderId")


def _set_prefs(db, cipher_id, user_id, folder_id, favorite):
    db.execute("INSERT INTO cipher_prefs (cipher_id, user_id, folder_id, favorite) "
               "VALUES (?, ?, ?, ?) ON CONFLICT(cipher_id, user_id) DO UPDATE SET "
               "folder_id = excluded.folder_id, favorite = excluded.favorite",
               (cipher_id, user_id, folder_id, int(favorite)))


def _writable_collections(db, user_id, organization_id, collection_ids):
    """Check that every collection belongs to the organisation and the account may add to it."""
    rights = access.collection_rights(db, user_id)
    for collection_id in collection_ids:
        held = rights.get(collection_id)
        if held is None or held[0] != organization_id or not held[1].edit:
            raise bad_request("You do not have permission to add items to that collection.",
                              "CollectionIds")


def _insert(db, services, user_id, request, organization_id=None, collection_ids=()):
    _check_folder(db, user_id, request.folder_id)
    cipher_id = str(uuid.uuid4())
    now = services.clock.now_iso()
    db.execute("INSERT INTO ciphers (id, user_id, organization_id, type, data, key, creation_date, "
               "revision_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               (cipher_id, None if organization_id else user_id, organization_id, request.type,
                store_data(merged_data(request)), request.key, now, now))
    _set_prefs(db, cipher_id, user_id, request.folder_id, request.favorite)
    for collection_id in collection_ids:
        db.execute("INSERT INTO collection_ciphers (collection_id, cipher_id) VALUES (?, ?)",
                   (collection_id, cipher_id))
    users.touch(db, user_id, now)
    return cipher_id


def create(request):
    services = request.services
    cipher = CipherRequest(request.body())
    user_id = request.user["id"]
    with services.store.transaction() as db:
        if cipher.organization_id:
            # Only administrators may put an item into an organisation outside any collection.
            access.require_admin(db, cipher.organization_id, user_id)
        cipher_id = _insert(db, services, user_id, cipher, cipher.organization_id)
        return cipher_views.answer(db, services, user_id, cipher_id)


def create_in_organization(request):
    services = request.services
    body = request.body()
    cipher = CipherRequest(body.obj("cipher", required=True))
    collection_ids = body.ids("collectionIds")
    user_id = request.user["id"]
    if not cipher.organization_id:
        raise bad_request("The item must belong to an organization.", "Cipher.OrganizationId")
    with services.store.transaction() as db:
        member = access.require_member(db, cipher.organization_id, user_id)
        if not collection_ids and member["type"] not in access.ADMIN_TYPES:
            raise bad_request("You must select at least one collection.", "CollectionIds")
        _writable_collections(db, user_id, cipher.organization_id, collection_ids)
        cipher_id = _insert(db, services, user_id, cipher, cipher.organization_id, collection_ids)
        return cipher_views.answer(db, services, user_id, cipher_id)


def _replace(db, services, row, cipher, organization_id, user_id):
    now = services.clock.now_iso()
    data = merged_data(cipher, json.loads(row["data"]))
    db.execute("UPDATE ciphers SET type = ?, data = ?, key = ?, organization_id = ?, user_id = ?, "
               "revision_date = ? WHERE id = ?",
               (cipher.type, store_data(data), cipher.key, organization_id,
                None if organization_id else user_id, now, row["id"]))
    for attachment_id, update in cipher.attachments2.items():
        db.execute("UPDATE attachments SET file_name = ?, key = ? WHERE id = ? AND cipher_id = ?",
                   (update["fileName"], update["key"], attachment_id, row["id"]))
    users.touch(db, user_id, now)


def update(request, id):
    services = request.services
    cipher = CipherRequest(request.body())
    user_id = request.user["id"]
    with services.store.transaction() as db:
        row, _ = access.editable_cipher(db, user_id, id)
        if (cipher.organization_id or None) != row["organization_id"]:
            raise bad_request("Organization mismatch. Re-sync if you recently moved this item, "
                              "otherwise try moving it again.")
        if cipher.stale_against(row["revision_date"]):
            raise bad_request(_OUT_OF_DATE)
        _check_folder(db, user_id, cipher.folder_id)
        _replace(db, services, row, cipher, row["organization_id"], user_id)
        _set_prefs(db, id, user_id, cipher.folder_id, cipher.favorite)
        return cipher_views.answer(db, services, user_id, id)


def share(request, id):
    services = request.services
    body = request.body()
    cipher = CipherRequest(body.obj("cipher", required=True))
    collection_ids = body.ids("collectionIds")
    user_id = request.user["id"]
    with services.store.transaction() as db:
        row, _ = access.editable_cipher(db, user_id, id)
        if row["organization_id"] is not None:
            raise bad_request("This item already belongs to an organization.")
        if not cipher.organization_id:
            raise bad_request("The item must name the organization it moves to.",
                              "Cipher.OrganizationId")
        if not collection_ids:
            raise bad_request("You must select at least one collection.", "CollectionIds")
        access.require_member(db, cipher.organization_id, user_id)
        _writable_collections(db, user_id, cipher.organization_id, collection_ids)
        if cipher.stale_against(row["revision_date"]):
            raise bad_request(_OUT_OF_DATE)
        _check_folder(db, user_id, cipher.folder_id)
        _replace(db, services, row, cipher, cipher.organization_id, user_id)
        unkeyed = db.execute("SELECT 1 FROM attachments WHERE cipher_id = ? AND uploaded = 1 AND "
                             "key IS NULL", (id,)).fetchone()
        if unkeyed is not None:
            # Its contents would stay under a key the organisation's members do not have.
            raise bad_request("This item has attachments without their own key; they cannot "
                              "be shared.")
        for collection_id in collection_ids:
            db.execute("INSERT INTO collection_ciphers (collection_id, cipher_id) VALUES (?, ?)",
                       (collection_id, id))
        _set_prefs(db, id, user_id, cipher.folder_id, cipher.favorite)
        return cipher_views.answer(db, services, user_id, id)


def set_collections(request, id):
    services = request.services
    collection_ids = set(request.body().ids("collectionIds"))
    user_id = request.user["id"]
    with services.store.transaction() as db:
        row, _ = access.editable_cipher(db, user_id, id)
        if row["organization_id"] is None:
            raise bad_request("This item does not belong to an organization.")
        rights = access.collection_rights(db, user_id)
        writable = {cid for cid, (org, r) in rights.items()
                    if org == row["organization_id"] and r.edit}
        if not collection_ids <= writable:
            raise bad_request("You do not have permission to add items to that collection.",
                              "CollectionIds")
        # Collections the account cannot change keep the item as they had it.
        placeholders = ",".join("?" * len(writable)) or "NULL"
        db.execute(f"DELETE FROM collection_ciphers WHERE cipher_id = ? AND collection_id IN "
                   f"({placeholders})", (id, *writable))
        for collection_id in collection_ids:
            db.execute("INSERT INTO collection_ciphers (collection_id, cipher_id) VALUES (?, ?)",
                       (collection_id, id))
        now = services.clock.now_iso()
        db.execute("UPDATE ciphers SET revision_date = ? WHERE id = ?", (now, id))
        users.touch(db, user_id, now)
        return cipher_views.answer(db, services, user_id, id)


def partial(request, id):
    services = request.services
    body = request.body()
    folder_id = body.str("folderId") or None
    favorite = body.bool("favorite")
    user_id = request.user["id"]
    with services.store.transaction() as db:
        access.cipher_with_rights(db, user_id, id)
        _check_folder(db, user_id, folder_id)
        _set_prefs(db, id, user_id, folder_id, favorite)
        users.touch(db, user_id, services.clock.now_iso())
        return cipher_views.answer(db, services, user_id, id)


def get(request, id):
    with request.services.store.transaction() as db:
        return cipher_views.answer(db, request.services, request.user["id"], id)


def _set_deleted(request, id, deleted):
    services = request.services
    user_id = request.user["id"]
    with services.store.transaction() as db:
        access.editable_cipher(db, user_id, id)
        now = services.clock.now_iso()
        db.execute("UPDATE ciphers SET deleted_date = ?, revision_date = ? WHERE id = ?",
                   (now if deleted else None, now, id))
        users.touch(db, user_id, now)
        return cipher_views.answer(db, services, user_id, id)


def soft_delete(request, id):
    _set_deleted(request, id, True)


def restore(request, id):
    return _set_deleted(request, id, False)


def delete(request, id):
    services = request.services
    user_id = request.user["id"]
    with services.store.transaction() as db:
        access.editable_cipher(db, user_id, id)
        db.execute("DELETE FROM ciphers WHERE id = ?", (id,))
        users.touch(db, user_id, services.clock.now_iso())
    services.files.remove_cipher_files(id)


def import_vault(request):
    services = request.services
    body = request.body(IMPORT_JSON_LIMIT)
    for key, limit in _IMPORT_LIMITS.items():
        if len(body.list(key)) > limit:
            raise bad_request("You cannot import this much data at once.")
    ciphers = [CipherRequest(item) for item in body.objects("ciphers")]
    folders = [(f.str("id"), f.str("name", required=True, encrypted=True, max_length=1000))
               for f in body.objects("folders")]
    relations = [(r.int("key", required=True, minimum=0, maximum=len(ciphers) - 1),
                  r.int("value", required=True, minimum=0, maximum=len(folders) - 1))
                 for r in body.objects("folderRelationships")]
    if any(c.organization_id for c in ciphers):
        raise bad_request("Imported items cannot belong to an organization.")
    user_id = request.user["id"]
    with services.store.transaction() as db:
        folder_ids = [_import_folder(db, services, user_id, fid, name) for fid, name in folders]
        folder_of = {cipher_index: folder_ids[folder_index] for cipher_index, folder_index in relations}
        for index, cipher in enumerate(ciphers):
            cipher.folder_id = folder_of.get(index)
            _insert(db, services, user_id, cipher)


def _import_folder(db, services, user_id, folder_id, name):
    """An existing folder of the account when the entry names one; else a new folder."""
    if folder_id and db.execute("SELECT 1 FROM folders WHERE id = ? AND user_id = ?",
                                (folder_id, user_id)).fetchone():
        return folder_id
    new_id = str(uuid.uuid4())
    db.execute("INSERT INTO folders (id, user_id, name, revision_date) VALUES (?, ?, ?, ?)",
               (new_id, user_id, name, services.clock.now_iso()))
    return new_id


def register_routes(router):
    router.add("POST", "/api/ciphers", create)
    router.add("POST", "/api/ciphers/create", create_in_organization)
    router.add("POST", "/api/ciphers/import", import_vault)
    router.add("GET", "/api/ciphers/{id}", get)
    router.add("PUT", "/api/ciphers/{id}", update)
    router.add("DELETE", "/api/ciphers/{id}", delete)
    router.add("PUT", "/api/ciphers/{id}/share", share)
    router.add("PUT", "/api/ciphers/{id}/collections", set_collections)
    router.add("PUT", "/api/ciphers/{id}/partial", partial)
    router.add("PUT", "/api/ciphers/{id}/delete", soft_delete)
    router.add("PUT", "/api/ciphers/{id}/restore", restore)

