"""The item record: reading a client's cipher request and writing the server's cipher record."""

import json

from .clock import parse_iso

LOGIN, SECURE_NOTE, CARD, IDENTITY, SSH_KEY = 1, 2, 3, 4, 5
SUB_RECORDS = {LOGIN: "login", SECURE_NOTE: "secureNote", CARD: "card", IDENTITY: "identity",
               SSH_KEY: "sshKey"}
CARD_FIELDS = ("cardholderName", "brand", "number", "expMonth", "expYear", "code")
IDENTITY_FIELDS = ("title", "firstName", "middleName", "lastName", "address1", "address2",
                   "address3", "city", "state", "postalCode", "country", "company", "email",
                   "phone", "ssn", "username", "passportNumber", "licenseNumber")
SSH_KEY_FIELDS = (("privateKey", 5000), ("publicKey", 5000), ("keyFingerprint", 1000))


class CipherRequest:
    """A validated cipher request body."""

    def __init__(self, body):
        self.type = body.int("type", required=True, minimum=1, maximum=5)
        self.organization_id = body.str("organizationId")
        self.folder_id = body.str("folderId") or None
        self.favorite = body.bool("favorite")
        self.key = body.str("key", encrypted=True, max_length=1000)
        self.last_known_revision = body.str("lastKnownRevisionDate")
        self.data = {
            "name": body.str("name", required=True, encrypted=True, max_length=1000),
            "notes": body.str("notes", encrypted=True, max_length=10000),
            "reprompt": body.int("reprompt", minimum=0, maximum=1) or 0,
            "fields": [_field(f) for f in body.objects("fields")] or None,
            "passwordHistory": [_history(h) for h in body.objects("passwordHistory")] or None,
        }
        sub = body.obj(SUB_RECORDS[self.type])
        self.data[SUB_RECORDS[self.type]] = _SUB_READERS[self.type](sub) if sub else None
        self.attachments2 = _attachments2(body.obj("attachments2"))

    def stale_against(self, stored_revision):
        """True when the client edited an older copy than the one stored."""
        known = parse_iso(self.last_known_revision)
        stored = parse_iso(stored_revision)
        return known is not None and stored is not None \
            and (stored - known).total_seconds() > 1


def _enc(body, key, max_length=1000, required=False):
    return body.str(key, encrypted=True, max_length=max_length, required=required)


def _field(body):
    return {"name": _enc(body, "name", 5000), "value": _enc(body, "value", 5000),
            "type": body.int("type", required=True, minimum=0, maximum=3),
            "linkedId": body.int("linkedId")}


def _history(body):
    return {"password": _enc(body, "password", 5000, required=True),
            "lastUsedDate": body.str("lastUsedDate", required=True)}


def _login(body):
    uris = []
    for uri in body.objects("uris"):
        uris.append({"uri": _enc(uri, "uri", 10000), "uriChecksum": _enc(uri, "uriChecksum"),
                     "match": uri.int("match", minimum=0, maximum=5)})
    login = {"username": _enc(body, "username"), "password": _enc(body, "password"),
             "totp": _enc(body, "totp"),
             "passwordRevisionDate": body.str("passwordRevisionDate"),
             "uris": uris or None,
             "autofillOnPageLoad": body.raw("autofillOnPageLoad")}
    if body.has("fido2Credentials"):
        login["fido2Credentials"] = body.list("fido2Credentials")
    return login


def _flat(fields, max_length=1000):
    def read(body):
        return {name: _enc(body, name, max_length) for name in fields}
    return read


def _secure_note(body):
    return {"type": body.int("type", minimum=0, maximum=0) or 0}


def _ssh_key(body):
    return {name: _enc(body, name, limit) for name, limit in SSH_KEY_FIELDS}


_SUB_READERS = {LOGIN: _login, SECURE_NOTE: _secure_note, CARD: _flat(CARD_FIELDS),
                IDENTITY: _flat(IDENTITY_FIELDS), SSH_KEY: _ssh_key}


def _attachments2(body):
    if body is None:
        return {}
    updates = {}
    for attachment_id in body.value:
        entry = body.obj(attachment_id, required=True)
        updates[attachment_id] = {"fileName": _enc(entry, "fileName", required=True),
                                  "key": _enc(entry, "key")}
    return updates


def merged_data(request, stored_data=None):
    """The data to store for an update: passkeys the request does not carry are kept."""
    data = dict(request.data)
    login = data.get("login")
    if login is not None and "fido2Credentials" not in login:
        kept = ((stored_data or {}).get("login") or {}).get("fido2Credentials")
        login = dict(login, fido2Credentials=kept)
        data["login"] = login
    return data


def store_data(data):
    return json.dumps(data)


def record(row, rights, folder_id, favorite, collection_ids, attachments):
    """The cipher record of the sync and item endpoints for one account."""
    data = json.loads(row["data"])
    login = data.get("login")
    if login is not None:
        uris = login.get("uris")
        login = dict(login, uri=uris[0]["uri"] if uris else None,
                     fido2Credentials=login.get("fido2Credentials") or None)
    return {
        "id": row["id"],
        "organizationId": row["organization_id"],
        "folderId": folder_id,
        "type": row["type"],
        "name": data.get("name"),
        "notes": data.get("notes"),
        "login": login,
        "card": data.get("card"),
        "identity": data.get("identity"),
        "secureNote": data.get("secureNote"),
        "sshKey": data.get("sshKey"),
        "fields": data.get("fields"),
        "passwordHistory": data.get("passwordHistory"),
        "attachments": attachments or None,
        "organizationUseTotp": row["organization_id"] is not None,
        "favorite": bool(favorite),
        "edit": rights.edit,
        "viewPassword": rights.view_password,
        "permissions": {"delete": rights.edit, "restore": rights.edit},
        "reprompt": data.get("reprompt", 0),
        "key": row["key"],
        "collectionIds": collection_ids,
        "creationDate": row["creation_date"],
        "revisionDate": row["revision_date"],
        "deletedDate": row["deleted_date"],
        "object": "cipherDetails",
    }

