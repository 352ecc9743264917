"""Organisations and their members: create, leave, delete, invite, accept, confirm, remove."""

import re
import uuid

from . import access, mail, users
from .access import ACCEPTED, CONFIRMED, INVITED, OWNER
from .errors import bad_request, not_found
from .passwords import verify_secret
from .validation import invalid

_EMAIL = re.compile(r"^[^@\s]+@[^@\s]+\.[^@\s]+$")
_MAX_INVITES = 20


def _organization(db, organization_id):
    row = db.execute("SELECT * FROM organizations WHERE id = ?", (organization_id,)).fetchone()
    if row is None:
        raise not_found()
    return row


def record(row):
    return {"id": row["id"], "name": row["name"], "billingEmail": row["billing_email"],
            "planType": row["plan_type"], "seats": None, "maxCollections": None,
            "usePolicies": True, "useGroups": True, "useTotp": True, "use2fa": True,
            "selfHost": True, "usersGetPremium": True, "hasPublicAndPrivateKeys":
                bool(row["public_key"] and row["private_key"]), "object": "organization"}


def profile_organizations(db, user_id):
    """The confirmed memberships of an account in the form the sync profile lists them."""
    rows = db.execute(
        "SELECT o.*, m.id AS membership_id, m.type AS member_type, m.status, m.key AS member_key "
        "FROM memberships m JOIN organizations o ON o.id = m.organization_id "
        "WHERE m.user_id = ? AND m.status = ? ORDER BY o.name", (user_id, CONFIRMED))
    return [{
        "id": r["id"], "name": r["name"], "key": r["member_key"], "enabled": True,
        "type": r["member_type"], "status": r["status"], "userId": user_id,
        "organizationUserId": r["membership_id"], "usePolicies": True, "useGroups": True,
        "useDirectory": False, "useEvents": False, "useTotp": True, "use2fa": True,
        "useApi": False, "useSso": False, "useResetPassword": False, "useSecretsManager": False,
        "usersGetPremium": True, "selfHost": True, "seats": None, "maxCollections": None,
        "maxStorageGb": None, "ssoBound": False, "identifier": None,
        "permissions": None, "resetPasswordEnrolled": False,
        "hasPublicAndPrivateKeys": bool(r["public_key"] and r["private_key"]),
        "accessSecretsManager": False, "planProductType": 0, "object": "profileOrganization",
    } for r in rows]


def accept_invitations(db, clock, user):
    """Invitations to the account's address become accepted memberships when it logs in."""
    db.execute("UPDATE memberships SET user_id = ?, status = ?, revision_date = ? "
               "WHERE status = ? AND user_id IS NULL AND email = ?",
               (user["id"], ACCEPTED, clock.now_iso(), INVITED, user["email"]))


def create(request):
    services = request.services
    body = request.body()
    name = body.str("name", required=True, max_length=50)
    billing_email = body.str("billingEmail", required=True, max_length=256)
    collection_name = body.str("collectionName", encrypted=True, max_length=1000)
    key = body.str("key", required=True, encrypted=True, max_length=10000)
    keys = body.obj("keys")
    public_key = keys.str("publicKey", max_length=10000) if keys else None
    private_key = keys.str("encryptedPrivateKey", encrypted=True, max_length=20000) if keys else None
    plan_type = body.int("planType", minimum=0, maximum=20) or 0
    user = request.user
    organization_id = str(uuid.uuid4())
    now = services.clock.now_iso()
    with services.store.transaction() as db:
        db.execute("INSERT INTO organizations (id, name, billing_email, plan_type, public_key, "
                   "private_key, creation_date, revision_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   (organization_id, name.strip(), billing_email.strip(), plan_type, public_key,
                    private_key, now, now))
        db.execute("INSERT INTO memberships (id, organization_id, user_id, email, type, status, "
                   "key, creation_date, revision_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   (str(uuid.uuid4()), organization_id, user["id"], user["email"], OWNER,
                    CONFIRMED, key, now, now))
        if collection_name:
            db.execute("INSERT INTO collections (id, organization_id, name, creation_date, "
                       "revision_date) VALUES (?, ?, ?, ?, ?)",
                       (str(uuid.uuid4()), organization_id, collection_name, now, now))
        users.touch(db, user["id"], now)
        return record(_organization(db, organization_id))


def _confirmed_owners(db, organization_id):
    return db.execute("SELECT COUNT(*) FROM memberships WHERE organization_id = ? AND type = ? "
                      "AND status = ?", (organization_id, OWNER, CONFIRMED)).fetchone()[0]


def _drop_membership(db, member):
    """Remove a membership and what it alone gave the member: folder and favourite marks on
    the organisation's items."""
    if member["user_id"]:
        db.execute("DELETE FROM cipher_prefs WHERE user_id = ? AND cipher_id IN "
                   "(SELECT id FROM ciphers WHERE organization_id = ?)",
                   (member["user_id"], member["organization_id"]))
    db.execute("DELETE FROM memberships WHERE id = ?", (member["id"],))


def leave(request, id):
    services = request.services
    with services.store.transaction() as db:
        member = access.require_member(db, id, request.user["id"])
        if member["type"] == OWNER and _confirmed_owners(db, id) <= 1:
            raise bad_request("Organization must have at least one confirmed owner.")
        _drop_membership(db, member)
        users.touch(db, request.user["id"], services.clock.now_iso())


def delete(request, id):
    services = request.services
    password_hash = request.body().str("masterPasswordHash", required=True)
    with services.store.transaction() as db:
        member = access.require_member(db, id, request.user["id"])
        if member["type"] != OWNER:
            raise not_found()
        if not verify_secret(password_hash, request.user["password_hash"]):
            raise invalid("MasterPasswordHash", "Invalid password.")
        cipher_ids = [r["id"] for r in db.execute(
            "SELECT id FROM ciphers WHERE organization_id = ?", (id,))]
        db.execute("DELETE FROM organizations WHERE id = ?", (id,))
        users.touch(db, request.user["id"], services.clock.now_iso())
    for cipher_id in cipher_ids:
        services.files.remove_cipher_files(cipher_id)


def _member_record(db, row):
    collections = [{"id": c["collection_id"], "readOnly": bool(c["read_only"]),
                    "hidePasswords": bool(c["hide_passwords"]), "manage": bool(c["manage"])}
                   for c in db.execute("SELECT * FROM collection_members WHERE membership_id = ?",
                                       (row["id"],))]
    return {
        "id": row["id"], "userId": row["user_id"], "type": row["type"], "status": row["status"],
        "name": row["name"], "email": row["user_email"] or row["email"],
        "avatarColor": row["avatar_color"], "externalId": None, "accessAll": False,
        "accessSecretsManager": False, "permissions": None, "resetPasswordEnrolled": False,
        "twoFactorEnabled": bool(row["two_factor"]), "ssoBound": False,
        "usesKeyConnector": False, "collections": collections, "groups": [],
        "object": "organizationUserUserDetails",
    }


def members(request, id):
    with request.services.store.transaction() as db:
        access.require_admin(db, id, request.user["id"])
        rows = db.execute(
            "SELECT m.*, u.name, u.email AS user_email, u.avatar_color, "
            "(SELECT COUNT(*) FROM two_factor t WHERE t.user_id = m.user_id) AS two_factor "
            "FROM memberships m LEFT JOIN users u ON u.id = m.user_id "
            "WHERE m.organization_id = ? ORDER BY m.rowid", (id,)).fetchall()
        return {"data": [_member_record(db, r) for r in rows], "continuationToken": None,
                "object": "list"}


def collection_grants(db, organization_id, entries):
    """Validated collection assignments [(collection id, read only, hide passwords, manage)]."""
    grants = []
    for entry in entries:
        collection_id = entry.str("id", required=True)
        if db.execute("SELECT 1 FROM collections WHERE id = ? AND organization_id = ?",
                      (collection_id, organization_id)).fetchone() is None:
            raise bad_request("Invalid collection.", "Collections")
        grants.append((collection_id, entry.bool("readOnly"), entry.bool("hidePasswords"),
                       entry.bool("manage")))
    return grants


def grant_collections(db, membership_id, grants):
    for collection_id, read_only, hide_passwords, manage in grants:
        db.execute("INSERT OR REPLACE INTO collection_members (collection_id, membership_id, "
                   "read_only, hide_passwords, manage) VALUES (?, ?, ?, ?, ?)",
                   (collection_id, membership_id, int(read_only), int(hide_passwords),
                    int(manage)))


def invite(request, id):
    services = request.services
    body = request.body()
    emails = body.list("emails", required=True)
    if not emails or len(emails) > _MAX_INVITES:
        raise bad_request(f"You can invite between 1 and {_MAX_INVITES} members at once.",
                          "Emails")
    if not all(isinstance(e, str) and _EMAIL.match(e.strip()) for e in emails):
        raise bad_request("One or more e-mail addresses are not valid.", "Emails")
    member_type = body.int("type", required=True, minimum=0, maximum=3)
    entries = body.objects("collections")
    now = services.clock.now_iso()
    with services.store.transaction() as db:
        inviter = access.require_admin(db, id, request.user["id"])
        if member_type == OWNER and inviter["type"] != OWNER:
            raise bad_request("Only an Owner can configure another Owner's account.")
        organization = _organization(db, id)
        grants = collection_grants(db, id, entries)
        for email in dict.fromkeys(users.normalize_email(e) for e in emails):
            taken = db.execute(
                "SELECT 1 FROM memberships m LEFT JOIN users u ON u.id = m.user_id WHERE "
                "m.organization_id = ? AND (m.email = ? OR u.email = ?)",
                (id, email, email)).fetchone()
            if taken:
                raise bad_request(f"{email} is already a member of this organization.")
            membership_id = str(uuid.uuid4())
            db.execute("INSERT INTO memberships (id, organization_id, user_id, email, type, status, "
                       "key, creation_date, revision_date) VALUES (?, ?, NULL, ?, ?, ?, NULL, ?, ?)",
                       (membership_id, id, email, member_type, INVITED, now, now))
            grant_collections(db, membership_id, grants)
            mail.send(db, email, f"Join {organization['name']}",
                      f"You have been invited to join the {organization['name']} organization. "
                      "Log in (or create an account) with this e-mail address to accept.")


def public_key(request, userId):
    with request.services.store.transaction() as db:
        user = users.by_id(db, userId)
    if user is None or not user["public_key"]:
        raise not_found()
    return {"userId": user["id"], "publicKey": user["public_key"], "object": "userKey"}


def _member(db, organization_id, membership_id):
    row = db.execute("SELECT * FROM memberships WHERE id = ? AND organization_id = ?",
                     (membership_id, organization_id)).fetchone()
    if row is None:
        raise not_found()
    return row


def confirm(request, id, memberId):
    services = request.services
    key = request.body().str("key", required=True, encrypted=True, max_length=10000)
    with services.store.transaction() as db:
        access.require_admin(db, id, request.user["id"])
        member = _member(db, id, memberId)
        if member["status"] != ACCEPTED or member["user_id"] is None:
            raise bad_request("User not valid.")
        db.execute("UPDATE memberships SET status = ?, key = ?, revision_date = ? WHERE id = ?",
                   (CONFIRMED, key, services.clock.now_iso(), memberId))
        users.touch(db, member["user_id"], services.clock.now_iso())


def remove(request, id, memberId):
    services = request.services
    with services.store.transaction() as db:
        actor = access.require_admin(db, id, request.user["id"])
        member = _member(db, id, memberId)
        if member["user_id"] == request.user["id"]:
            raise bad_request("You cannot remove yourself.")
        if member["type"] == OWNER and actor["type"] != OWNER:
            raise bad_request("Only owners can delete other owners.")
        if member["type"] == OWNER and member["status"] == CONFIRMED \
                and _confirmed_owners(db, id) <= 1:
            raise bad_request("Organization must have at least one confirmed owner.")
        _drop_membership(db, member)


def register_routes(router):
    router.add("POST", "/api/organizations", create)
    router.add("POST", "/api/organizations/{id}/leave", leave)
    router.add("DELETE", "/api/organizations/{id}", delete)
    router.add("GET", "/api/organizations/{id}/users", members)
    router.add("POST", "/api/organizations/{id}/users/invite", invite)
    router.add("POST", "/api/organizations/{id}/users/{memberId}/confirm", confirm)
    router.add("DELETE", "/api/organizations/{id}/users/{memberId}", remove)
    router.add("GET", "/api/users/{userId}/public-key", public_key)

