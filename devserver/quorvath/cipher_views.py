"""Item records as one account sees them: its folder and favourite, rights, collections and
attachments with their download links."""

from . import access, cipher_model
from .files import size_name

_BATCH = 500


def download_purpose(cipher_id, attachment_id):
    return f"attachment:{cipher_id}:{attachment_id}"


def attachment_record(services, row):
    """The attachment record, with a link that works without the bearer, for this file only."""
    token = services.tokens.download_token(download_purpose(row["cipher_id"], row["id"]))
    return {
        "id": row["id"],
        "url": f"{services.base_url}/attachments/{row['cipher_id']}/{row['id']}?token={token}",
        "fileName": row["file_name"],
        "key": row["key"],
        "size": str(row["size"]),
        "sizeName": size_name(row["size"]),
        "object": "attachment",
    }


def _batched(db, sql, ids, *leading):
    """Run `sql` (whose last placeholder is an IN list written as {}) over ids in batches."""
    ids = list(ids)
    for start in range(0, len(ids), _BATCH):
        batch = ids[start:start + _BATCH]
        yield from db.execute(sql.format(",".join("?" * len(batch))), (*leading, *batch))


def records(db, services, user_id, found):
    """Cipher records for `found`, a list of (row, Rights) the account may see."""
    ids = [row["id"] for row, _ in found]
    prefs = {r["cipher_id"]: r for r in _batched(
        db, "SELECT * FROM cipher_prefs WHERE user_id = ? AND cipher_id IN ({})", ids, user_id)}
    collections = {}
    for r in _batched(db, "SELECT * FROM collection_ciphers WHERE cipher_id IN ({})", ids):
        collections.setdefault(r["cipher_id"], []).append(r["collection_id"])
    files = {}
    for r in _batched(db, "SELECT * FROM attachments WHERE uploaded = 1 AND cipher_id IN ({}) "
                          "ORDER BY rowid", ids):
        files.setdefault(r["cipher_id"], []).append(attachment_record(services, r))
    # An item lists only the collections this account may see.
    usable = access.collection_rights(db, user_id)
    result = []
    for row, rights in found:
        pref = prefs.get(row["id"])
        collection_ids = sorted(c for c in collections.get(row["id"], []) if c in usable)
        result.append(cipher_model.record(
            row, rights, pref["folder_id"] if pref else None, pref["favorite"] if pref else False,
            collection_ids, files.get(row["id"], [])))
    return result


def answer(db, services, user_id, cipher_id):
    """The record of one item as the account sees it."""
    return records(db, services, user_id,
                   [access.cipher_with_rights(db, user_id, cipher_id)])[0]
