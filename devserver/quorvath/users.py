"""Account lookups shared by the identity and account endpoints."""

import secrets


def normalize_email(email):
    return email.strip().lower()


def by_id(db, user_id):
    return db.execute("SELECT * FROM users WHERE id = ?", (user_id,)).fetchone()


def by_email(db, email):
    return db.execute("SELECT * FROM users WHERE email = ?", (normalize_email(email),)).fetchone()


def new_security_stamp():
    return secrets.token_hex(16)


def touch(db, user_id, now_iso):
    """Mark the account changed: clients compare this date to decide whether to sync."""
    db.execute("UPDATE users SET revision_date = ? WHERE id = ?", (now_iso, user_id))
