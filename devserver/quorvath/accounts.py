"""The account's own endpoints: profile, master password change, deletion, password hint."""

from . import access, mail, organizations, two_factor, users
from .errors import bad_request
from .passwords import hash_secret, verify_secret
from .validation import invalid


def profile(db, user):
    """The profile as the sync and the profile endpoint give it."""
    return {
        "id": user["id"], "name": user["name"], "email": user["email"], "emailVerified": True,
        "premium": True, "premiumFromOrganization": False,
        "masterPasswordHint": user["hint"], "culture": user["culture"],
        "twoFactorEnabled": bool(two_factor.providers(db, user["id"])),
        "key": user["key"], "privateKey": user["private_key"],
        "securityStamp": user["security_stamp"], "forcePasswordReset": False,
        "usesKeyConnector": False, "avatarColor": user["avatar_color"],
        "creationDate": user["creation_date"],
        "organizations": organizations.profile_organizations(db, user["id"]),
        "providers": [], "providerOrganizations": [], "object": "profile",
    }


def _check_password(user, body):
    if not verify_secret(body.str("masterPasswordHash", required=True), user["password_hash"]):
        raise invalid("MasterPasswordHash", "Invalid password.")


def update_profile(request):
    services = request.services
    body = request.body()
    name = body.str("name", max_length=50)
    hint = body.str("masterPasswordHint", max_length=50)
    culture = body.str("culture", max_length=10) or "en-US"
    user_id = request.user["id"]
    with services.store.transaction() as db:
        db.execute("UPDATE users SET name = ?, hint = ?, culture = ?, revision_date = ? "
                   "WHERE id = ?", (name, hint, culture, services.clock.now_iso(), user_id))
        return profile(db, users.by_id(db, user_id))


def change_password(request):
    services = request.services
    body = request.body()
    user = request.user
    new_hash = body.str("newMasterPasswordHash", required=True, max_length=1000)
    key = body.str("key", required=True, encrypted=True, max_length=10000)
    hint = body.str("masterPasswordHint", max_length=50)
    _check_password(user, body)
    with services.store.transaction() as db:
        # A new stamp ends every session: tokens issued before no longer pass.
        db.execute("UPDATE users SET password_hash = ?, key = ?, hint = ?, security_stamp = ?, "
                   "revision_date = ? WHERE id = ?",
                   (hash_secret(new_hash), key, hint, users.new_security_stamp(),
                    services.clock.now_iso(), user["id"]))
        db.execute("DELETE FROM refresh_tokens WHERE user_id = ?", (user["id"],))


def delete_account(request):
    services = request.services
    user = request.user
    _check_password(user, request.body())
    with services.store.transaction() as db:
        for member in db.execute("SELECT organization_id FROM memberships WHERE user_id = ? AND "
                                 "type = ? AND status = ?",
                                 (user["id"], access.OWNER, access.CONFIRMED)).fetchall():
            owners = db.execute("SELECT COUNT(*) FROM memberships WHERE organization_id = ? AND "
                                "type = ? AND status = ?", (member["organization_id"],
                                                            access.OWNER, access.CONFIRMED))
            if owners.fetchone()[0] <= 1:
                raise bad_request("Cannot delete this user because it is the sole owner of at "
                                  "least one organization. Please delete these organizations "
                                  "or upgrade another user.")
        cipher_ids = [r["id"] for r in db.execute("SELECT id FROM ciphers WHERE user_id = ?",
                                                  (user["id"],))]
        send_ids = [r["id"] for r in db.execute("SELECT id FROM sends WHERE user_id = ?",
                                                (user["id"],))]
        db.execute("DELETE FROM users WHERE id = ?", (user["id"],))
    for cipher_id in cipher_ids:
        services.files.remove_cipher_files(cipher_id)
    for send_id in send_ids:
        services.files.remove_send_files(send_id)


def password_hint(request):
    """Mails the hint when the account exists; the answer is the same either way, so the
    endpoint does not tell who has an account."""
    email = request.body().str("email", required=True, max_length=256)
    with request.services.store.transaction() as db:
        user = users.by_email(db, email)
        if user is None:
            return
        text = (f"Your master password hint is: {user['hint']}" if user["hint"]
                else "You do not have a master password hint.")
        mail.send(db, user["email"], "Your Master Password Hint", text)


def register_routes(router):
    router.add("PUT", "/api/accounts/profile", update_profile)
    router.add("POST", "/api/accounts/profile", update_profile)
    router.add("POST", "/api/accounts/password", change_password)
    router.add("DELETE", "/api/accounts", delete_account)
    router.add("POST", "/api/accounts/password-hint", password_hint, auth=False)
