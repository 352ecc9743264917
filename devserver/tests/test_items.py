import os

from tests.support import ENC, ServerTestCase, login_item, multipart, server_hash

OTHER_ENC = ENC.replace("2.AAAA", "2.BBBB")


class ItemsTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.token = self.client.account("owner@example.com")["access_token"]

    def create(self, **extra):
        answer = self.client.post("/api/ciphers", login_item(**extra), token=self.token)
        return self.assertStatus(answer, 200).json

    def test_created_item_has_the_record_shape_and_appears_in_sync(self):
        item = self.create(notes=ENC, fields=[{"name": ENC, "value": None, "type": 1,
                                               "linkedId": None}])
        for key in ("id", "organizationId", "folderId", "type", "name", "notes", "login", "card",
                    "identity", "secureNote", "sshKey", "fields", "passwordHistory",
                    "attachments", "favorite", "edit", "viewPassword", "organizationUseTotp",
                    "reprompt", "key", "collectionIds", "creationDate", "revisionDate",
                    "deletedDate"):
            self.assertIn(key, item)
        self.assertRegex(item["revisionDate"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}Z$")
        self.assertEqual(item["login"]["uris"][0]["uri"], ENC)
        synced = self.client.sync(self.token)
        self.assertEqual([c["id"] for c in synced["ciphers"]], [item["id"]])
        self.assertEqual(synced["ciphers"][0], item)

    def test_update_checks_the_known_revision_and_keeps_passkeys(self):
        item = self.create(login={"username": ENC, "fido2Credentials": [{"credentialId": ENC}]})
        stale = login_item(name=OTHER_ENC, lastKnownRevisionDate="2000-01-01T00:00:00.000Z")
        self.assertIn("out of date", self.assertStatus(
            self.client.put(f"/api/ciphers/{item['id']}", stale, token=self.token), 400).text)
        fresh = login_item(name=OTHER_ENC, lastKnownRevisionDate=item["revisionDate"])
        updated = self.assertStatus(
            self.client.put(f"/api/ciphers/{item['id']}", fresh, token=self.token), 200).json
        self.assertEqual(updated["name"], OTHER_ENC)
        self.assertEqual(updated["login"]["fido2Credentials"], [{"credentialId": ENC}])
        self.assertGreaterEqual(updated["revisionDate"], item["revisionDate"])

    def test_favourite_folder_trash_restore_and_permanent_delete(self):
        folder = self.assertStatus(self.client.post("/api/folders", {"name": ENC},
                                                    token=self.token), 200).json
        self.assertEqual(set(folder), {"id", "name", "revisionDate", "object"})
        item = self.create(folderId=folder["id"])
        path = f"/api/ciphers/{item['id']}"
        self.assertStatus(self.client.put(f"{path}/partial", {"folderId": folder["id"],
                                                              "favorite": True}, token=self.token), 200)
        self.assertStatus(self.client.put(f"{path}/delete", token=self.token), 200)
        trashed = self.client.sync(self.token)["ciphers"][0]
        self.assertTrue(trashed["favorite"])
        self.assertIsNotNone(trashed["deletedDate"])
        restored = self.assertStatus(self.client.put(f"{path}/restore", token=self.token), 200)
        self.assertIsNone(restored.json["deletedDate"])
        self.assertStatus(self.client.delete(f"/api/folders/{folder['id']}", token=self.token), 200)
        self.assertIsNone(self.client.sync(self.token)["ciphers"][0]["folderId"])
        self.assertStatus(self.client.delete(path, token=self.token), 200)
        self.assertEqual(self.client.sync(self.token)["ciphers"], [])
        self.assertStatus(self.client.get(path, token=self.token), 404)

    def test_an_unknown_folder_is_refused(self):
        answer = self.client.post("/api/ciphers", login_item(folderId="no-such-folder"),
                                  token=self.token)
        self.assertIn("FolderId", self.assertStatus(answer, 400).json["validationErrors"])

    def test_import_creates_items_and_folders_with_their_relationships(self):
        existing = self.client.post("/api/folders", {"name": ENC}, token=self.token).json
        body = {"ciphers": [login_item(), login_item(), login_item()],
                "folders": [{"name": OTHER_ENC}, {"id": existing["id"], "name": ENC}],
                "folderRelationships": [{"key": 0, "value": 0}, {"key": 2, "value": 1}]}
        self.assertStatus(self.client.post("/api/ciphers/import", body, token=self.token), 200)
        synced = self.client.sync(self.token)
        self.assertEqual(len(synced["folders"]), 2)
        new_folder = next(f["id"] for f in synced["folders"] if f["id"] != existing["id"])
        self.assertEqual(sorted(str(c["folderId"]) for c in synced["ciphers"]),
                         sorted([new_folder, existing["id"], "None"]))
        bad = dict(body, folderRelationships=[{"key": 5, "value": 0}])
        self.assertStatus(self.client.post("/api/ciphers/import", bad, token=self.token), 400)

    def test_a_whole_large_vault_imports_in_one_request(self):
        count = 10000
        body = {"ciphers": [login_item(notes=ENC) for _ in range(count)], "folders": [{"name": ENC}],
                "folderRelationships": [{"key": i, "value": 0} for i in range(count)]}
        self.assertStatus(self.client.post("/api/ciphers/import", body, token=self.token), 200)
        self.assertEqual(len(self.client.sync(self.token)["ciphers"]), count)
        too_many = dict(body, ciphers=[login_item()] * 50001, folderRelationships=[])
        answer = self.client.post("/api/ciphers/import", too_many, token=self.token)
        self.assertEqual(self.assertStatus(answer, 400).json["message"], "You cannot import this much data at once.")

    def test_attachment_upload_and_download_without_bearer(self):
        item = self.create()
        content = os.urandom(3000)
        announce = self.client.post(f"/api/ciphers/{item['id']}/attachment/v2", {
            "key": ENC, "fileName": ENC, "fileSize": len(content), "adminRequest": False},
            token=self.token)
        attachment_id = self.assertStatus(announce, 200).json["attachmentId"]
        path = f"/api/ciphers/{item['id']}/attachment/{attachment_id}"
        short, headers = multipart(content[:-1])
        self.assertStatus(self.client.post(path, raw=short, headers=headers, token=self.token), 400)
        body, headers = multipart(content)
        self.assertStatus(self.client.post(path, raw=body, headers=headers, token=self.token), 200)
        record = self.client.sync(self.token)["ciphers"][0]["attachments"][0]
        self.assertEqual((record["id"], record["size"], record["sizeName"], record["fileName"]),
                         (attachment_id, "3000", "2.93 KB", ENC))
        url = self.assertStatus(self.client.get(path, token=self.token), 200).json["url"]
        download = self.assertStatus(self.client.get(url, headers={"Accept": "*/*"}), 200)
        self.assertEqual(download.body, content)
        # The link is for this file only and cannot be made up.
        self.assertStatus(self.client.get(url.replace(attachment_id, "other")), 404)
        self.assertStatus(self.client.get(url.split("?")[0] + "?token=1.abc"), 404)
        self.assertStatus(self.client.delete(path, token=self.token), 200)
        self.assertIsNone(self.client.sync(self.token)["ciphers"][0]["attachments"])
        self.assertStatus(self.client.get(url), 404)

    def test_oversized_attachment_is_refused_before_upload(self):
        item = self.create()
        answer = self.client.post(f"/api/ciphers/{item['id']}/attachment/v2", {
            "key": ENC, "fileName": ENC, "fileSize": 501 * 1024 * 1024}, token=self.token)
        self.assertIn("Max file size", self.assertStatus(answer, 400).text)

    def test_profile_update_and_password_hint(self):
        answer = self.client.put("/api/accounts/profile", {
            "culture": "en-US", "name": "New Name", "masterPasswordHint": "the hint"},
            token=self.token)
        self.assertEqual(self.assertStatus(answer, 200).json["name"], "New Name")
        profile = self.client.sync(self.token)["profile"]
        self.assertEqual((profile["name"], profile["masterPasswordHint"]), ("New Name", "the hint"))
        for key in ("key", "privateKey", "avatarColor", "organizations", "email"):
            self.assertIn(key, profile)
        for email in ("owner@example.com", "nobody@example.com"):
            self.assertStatus(self.client.post("/api/accounts/password-hint", {"email": email}), 200)
        mails = self.client.get("/__test/outbox?email=owner@example.com").json
        self.assertIn("the hint", mails[-1]["body"])
        self.assertIsNone(mails[-1]["code"])
        self.assertEqual(self.client.get("/__test/outbox?email=nobody@example.com").json, [])

    def test_account_deletion_needs_the_password(self):
        self.create()
        wrong = self.client.delete("/api/accounts", {"masterPasswordHash": "d3Jvbmc="},
                                   token=self.token)
        self.assertStatus(wrong, 400)
        self.assertStatus(self.client.delete("/api/accounts", {
            "masterPasswordHash": server_hash("owner@example.com")}, token=self.token), 200)
        self.assertStatus(self.client.get("/api/sync", token=self.token), 401)
        self.assertStatus(self.client.password_grant("owner@example.com"), 400)
