"""The one SQLite database that holds everything the server knows.

A single connection is shared by all request threads and guarded by a lock; every handler
runs its reads and writes inside one transaction, so concurrent requests never see or leave
half of a change.
"""

import contextlib
import os
import sqlite3
import threading

DATABASE_NAME = "devserver.sqlite3"

SCHEMA = """
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS users (
    id TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    name TEXT,
    password_hash TEXT NOT NULL,
    hint TEXT,
    key TEXT,
    public_key TEXT,
    private_key TEXT,
    kdf INTEGER NOT NULL,
    kdf_iterations INTEGER NOT NULL,
    kdf_memory INTEGER,
    kdf_parallelism INTEGER,
    security_stamp TEXT NOT NULL,
    culture TEXT NOT NULL DEFAULT 'en-US',
    avatar_color TEXT,
    creation_date TEXT NOT NULL,
    revision_date TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS devices (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    identifier TEXT NOT NULL,
    type INTEGER NOT NULL,
    name TEXT NOT NULL,
    client_name TEXT,
    client_version TEXT,
    remember_token_hash TEXT,
    remember_expires REAL,
    last_login TEXT NOT NULL,
    PRIMARY KEY (user_id, identifier)
);
CREATE TABLE IF NOT EXISTS refresh_tokens (
    token_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    device_identifier TEXT NOT NULL,
    expires REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS two_factor (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    provider INTEGER NOT NULL,
    data TEXT NOT NULL,
    PRIMARY KEY (user_id, provider)
);
CREATE TABLE IF NOT EXISTS email_codes (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    code TEXT NOT NULL,
    expires REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS mail (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    recipient TEXT NOT NULL,
    subject TEXT NOT NULL,
    body TEXT NOT NULL,
    code TEXT
);
CREATE TABLE IF NOT EXISTS folders (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    revision_date TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS organizations (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    billing_email TEXT NOT NULL,
    plan_type INTEGER NOT NULL,
    public_key TEXT,
    private_key TEXT,
    creation_date TEXT NOT NULL,
    revision_date TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS memberships (
    id TEXT PRIMARY KEY,
    organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
    user_id TEXT REFERENCES users(id) ON DELETE CASCADE,
    email TEXT NOT NULL,
    type INTEGER NOT NULL,
    status INTEGER NOT NULL,
    key TEXT,
    creation_date TEXT NOT NULL,
    revision_date TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS collections (
    id TEXT PRIMARY KEY,
    organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    external_id TEXT,
    creation_date TEXT NOT NULL,
    revision_date TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS collection_members (
    collection_id TEXT NOT NULL REFERENCES collections(id) ON DELETE CASCADE,
    membership_id TEXT NOT NULL REFERENCES memberships(id) ON DELETE CASCADE,
    read_only INTEGER NOT NULL,
    hide_passwords INTEGER NOT NULL,
    manage INTEGER NOT NULL,
    PRIMARY KEY (collection_id, membership_id)
);
CREATE TABLE IF NOT EXISTS ciphers (
    id TEXT PRIMARY KEY,
    user_id TEXT REFERENCES users(id) ON DELETE CASCADE,
    organization_id TEXT REFERENCES organizations(id) ON DELETE CASCADE,
    type INTEGER NOT NULL,
    data TEXT NOT NULL,
    key TEXT,
    creation_date TEXT NOT NULL,
    revision_date TEXT NOT NULL,
    deleted_date TEXT
);
CREATE TABLE IF NOT EXISTS cipher_prefs (
    cipher_id TEXT NOT NULL REFERENCES ciphers(id) ON DELETE CASCADE,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    folder_id TEXT REFERENCES folders(id) ON DELETE SET NULL,
    favorite INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (cipher_id, user_id)
);
CREATE TABLE IF NOT EXISTS collection_ciphers (
    collection_id TEXT NOT NULL REFERENCES collections(id) ON DELETE CASCADE,
    cipher_id TEXT NOT NULL REFERENCES ciphers(id) ON DELETE CASCADE,
    PRIMARY KEY (collection_id, cipher_id)
);
CREATE TABLE IF NOT EXISTS attachments (
    id TEXT PRIMARY KEY,
    cipher_id TEXT NOT NULL REFERENCES ciphers(id) ON DELETE CASCADE,
    file_name TEXT NOT NULL,
    key TEXT,
    size INTEGER NOT NULL,
    uploaded INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS sends (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    type INTEGER NOT NULL,
    data TEXT NOT NULL,
    key TEXT NOT NULL,
    password_hash TEXT,
    max_access_count INTEGER,
    access_count INTEGER NOT NULL DEFAULT 0,
    disabled INTEGER NOT NULL,
    hide_email INTEGER NOT NULL,
    expiration_date TEXT,
    deletion_date TEXT NOT NULL,
    revision_date TEXT NOT NULL,
    file_id TEXT,
    file_size INTEGER,
    file_uploaded INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS pwned (sha1 TEXT PRIMARY KEY, count INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS ciphers_by_user ON ciphers(user_id);
CREATE INDEX IF NOT EXISTS ciphers_by_org ON ciphers(organization_id);
CREATE INDEX IF NOT EXISTS memberships_by_user ON memberships(user_id);
CREATE INDEX IF NOT EXISTS memberships_by_org ON memberships(organization_id);
"""

# Tables emptied by a reset, children before parents.
_ALL_TABLES = (
    "pwned", "mail", "sends", "attachments", "collection_ciphers", "cipher_prefs", "ciphers",
    "collection_members", "collections", "memberships", "organizations", "folders",
    "email_codes", "two_factor", "refresh_tokens", "devices", "users", "meta",
)


class Storage:
    def __init__(self, data_dir):
        self.path = os.path.join(data_dir, DATABASE_NAME)
        self._lock = threading.RLock()
        self._db = sqlite3.connect(self.path, isolation_level=None, check_same_thread=False)
        self._db.row_factory = sqlite3.Row
        self._db.execute("PRAGMA journal_mode=WAL")
        # In WAL mode this still never corrupts the file; a power cut may lose the last commits.
        self._db.execute("PRAGMA synchronous=NORMAL")
        self._db.execute("PRAGMA foreign_keys=ON")
        self._db.executescript(SCHEMA)

    @contextlib.contextmanager
    def transaction(self):
        """Run a block as one transaction; a nested call joins the outer one."""
        with self._lock:
            if self._db.in_transaction:
                yield self._db
                return
            self._db.execute("BEGIN IMMEDIATE")
            try:
                yield self._db
            except BaseException:
                self._db.execute("ROLLBACK")
                raise
            self._db.execute("COMMIT")

    def forget_everything(self):
        with self.transaction() as db:
            for table in _ALL_TABLES:
                db.execute(f"DELETE FROM {table}")  # table names are the constants above

    def close(self):
        with self._lock:
            self._db.close()


def get_meta(db, key):
    row = db.execute("SELECT value FROM meta WHERE key = ?", (key,)).fetchone()
    return row["value"] if row else None


def set_meta(db, key, value):
    db.execute(
        "INSERT INTO meta (key, value) VALUES (?, ?) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        (key, value),
    )
