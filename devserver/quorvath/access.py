"""Who may see and change what: memberships, collection rights and item rights.

Another account's item, folder, send or organisation is answered as not found, so its
existence never shows.
"""

from .errors import bad_request, not_found

OWNER, ADMIN, USER, MANAGER = 0, 1, 2, 3
ADMIN_TYPES = (OWNER, ADMIN)
REVOKED, INVITED, ACCEPTED, CONFIRMED = -1, 0, 1, 2


class Rights:
    """What one account may do with one item or collection."""

    def __init__(self, edit=True, view_password=True, manage=True):
        self.edit = edit
        self.view_password = view_password
        self.manage = manage

    def merge(self, other):
        return Rights(self.edit or other.edit, self.view_password or other.view_password,
                      self.manage or other.manage)


FULL = Rights()


def membership(db, organization_id, user_id):
    """The account's confirmed membership of the organisation, or None."""
    return db.execute("SELECT * FROM memberships WHERE organization_id = ? AND user_id = ? "
                      "AND status = ?", (organization_id, user_id, CONFIRMED)).fetchone()


def require_member(db, organization_id, user_id):
    found = membership(db, organization_id, user_id)
    if found is None:
        raise not_found()
    return found


def require_admin(db, organization_id, user_id):
    found = require_member(db, organization_id, user_id)
    if found["type"] not in ADMIN_TYPES:
        raise not_found()
    return found


def collection_rights(db, user_id):
    """Collections the account may use, by id: (organisation id, Rights).

    Owners and administrators use every collection of their organisations fully; other
    members use the collections assigned to them with the rights of the assignment.
    """
    rights = {}
    for row in db.execute(
            "SELECT c.id, c.organization_id FROM collections c JOIN memberships m "
            "ON m.organization_id = c.organization_id WHERE m.user_id = ? AND m.status = ? "
            "AND m.type IN (?, ?)", (user_id, CONFIRMED, OWNER, ADMIN)):
        rights[row["id"]] = (row["organization_id"], FULL)
    for row in db.execute(
            "SELECT c.id, c.organization_id, cm.read_only, cm.hide_passwords, cm.manage "
            "FROM collection_members cm JOIN memberships m ON m.id = cm.membership_id "
            "JOIN collections c ON c.id = cm.collection_id "
            "WHERE m.user_id = ? AND m.status = ? AND m.type NOT IN (?, ?)",
            (user_id, CONFIRMED, OWNER, ADMIN)):
        rights[row["id"]] = (row["organization_id"],
                             Rights(not row["read_only"], not row["hide_passwords"],
                                    bool(row["manage"])))
    return rights


def _admin_organizations(db, user_id):
    return {row["organization_id"] for row in db.execute(
        "SELECT organization_id FROM memberships WHERE user_id = ? AND status = ? "
        "AND type IN (?, ?)", (user_id, CONFIRMED, OWNER, ADMIN))}


def visible_ciphers(db, user_id, cipher_id=None):
    """The items the account may see, each with its rights: [(row, Rights)].

    With `cipher_id` only that item is looked at.
    """
    only = " AND id = ?" if cipher_id else ""
    joined_only = " AND ci.id = ?" if cipher_id else ""
    extra = (cipher_id,) if cipher_id else ()
    found = [(row, FULL) for row in db.execute(
        f"SELECT * FROM ciphers WHERE user_id = ?{only}", (user_id, *extra))]
    admin_of = _admin_organizations(db, user_id)
    for org_id in admin_of:
        found.extend((row, FULL) for row in db.execute(
            f"SELECT * FROM ciphers WHERE organization_id = ?{only}", (org_id, *extra)))
    rights = collection_rights(db, user_id)
    assigned = {}
    for collection_id, (org_id, collection_right) in rights.items():
        if org_id in admin_of:
            continue
        for row in db.execute(
                "SELECT ci.* FROM ciphers ci JOIN collection_ciphers cc ON cc.cipher_id = ci.id "
                f"WHERE cc.collection_id = ?{joined_only}",
                (collection_id, *extra)):
            held = assigned.get(row["id"])
            assigned[row["id"]] = (row, held[1].merge(collection_right) if held
                                   else collection_right)
    found.extend(assigned.values())
    return found


def cipher_with_rights(db, user_id, cipher_id):
    """The item and the account's rights on it; not found when the account may not see it."""
    found = visible_ciphers(db, user_id, cipher_id)
    if not found:
        raise not_found()
    return found[0]


def editable_cipher(db, user_id, cipher_id):
    row, rights = cipher_with_rights(db, user_id, cipher_id)
    if not rights.edit:
        raise bad_request("You do not have permissions to edit this.")
    return row, rights
