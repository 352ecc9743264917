import os
import shutil
import tempfile
import unittest

from tests.support import ENC, Client, ServerProcess, login_item, multipart


class RestartTest(unittest.TestCase):
    def setUp(self):
        self.data_dir = tempfile.mkdtemp(prefix="devserver-restart-")
        self.addCleanup(shutil.rmtree, self.data_dir, True)

    def start(self):
        server = ServerProcess(self.data_dir)
        self.addCleanup(server.stop)
        return server, Client(server.base_url)

    def test_everything_survives_a_restart(self):
        server, client = self.start()
        tokens = client.account("keep@example.com")
        token = tokens["access_token"]
        folder = client.post("/api/folders", {"name": ENC}, token=token).json
        item = client.post("/api/ciphers", login_item(folderId=folder["id"]), token=token).json
        content = os.urandom(100)
        attachment_id = client.post(f"/api/ciphers/{item['id']}/attachment/v2", {
            "key": ENC, "fileName": ENC, "fileSize": len(content)}, token=token).json["attachmentId"]
        body, headers = multipart(content)
        client.post(f"/api/ciphers/{item['id']}/attachment/{attachment_id}", raw=body,
                    headers=headers, token=token)
        client.post("/__test/two-factor", {"email": "keep@example.com", "providers": {"1": {}}})
        before = client.sync(token)
        server.stop()

        server, client = self.start()
        # Tokens were signed with a secret the database keeps.
        after = client.sync(token)
        self.assertEqual(after["folders"], before["folders"])
        self.assertEqual(after["ciphers"][0]["revisionDate"], before["ciphers"][0]["revisionDate"])
        url = after["ciphers"][0]["attachments"][0]["url"]
        self.assertEqual(client.get(url).body, content)
        self.assertEqual(client.refresh_grant(tokens["refresh_token"]).status, 200)
        self.assertIn("TwoFactorProviders", client.password_grant("keep@example.com").json)
