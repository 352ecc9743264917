from tests.support import ENC, ServerTestCase, in_days, multipart, send_body


class SendsTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.token = self.client.account("sender@example.com")["access_token"]

    def test_text_send_lifecycle(self):
        created = self.assertStatus(self.client.post(
            "/api/sends", send_body(password="aGFzaA=="), token=self.token), 200).json
        self.assertRegex(created["accessId"], r"^[A-Za-z0-9_-]{22}$")
        self.assertTrue(created["password"])
        self.assertEqual(created["text"], {"text": ENC, "hidden": False})
        path = f"/api/sends/{created['id']}"
        # An edit without a password keeps the stored one.
        edited = self.assertStatus(self.client.put(path, send_body(maxAccessCount=3),
                                                   token=self.token), 200).json
        self.assertEqual((edited["maxAccessCount"], edited["password"]), (3, created["password"]))
        removed = self.assertStatus(self.client.put(f"{path}/remove-password", token=self.token), 200)
        self.assertIsNone(removed.json["password"])
        self.assertEqual([s["id"] for s in self.client.sync(self.token)["sends"]], [created["id"]])
        self.assertStatus(self.client.put(path, send_body(type=1, text=None), token=self.token), 400)
        self.assertStatus(self.client.delete(path, token=self.token), 200)
        self.assertEqual(self.client.sync(self.token)["sends"], [])

    def test_dates_are_checked_against_the_server_clock(self):
        far = self.client.post("/api/sends", send_body(deletionDate=in_days(40)), token=self.token)
        self.assertIn("deletion date", self.assertStatus(far, 400).text)
        expired = self.client.post("/api/sends", send_body(expirationDate=in_days(-1)),
                                   token=self.token)
        self.assertStatus(expired, 400)
        self.assertStatus(self.client.post("/api/sends", send_body(deletionDate="soon"),
                                           token=self.token), 400)
        self.assertStatus(self.client.post("/api/sends", send_body(deletionDate=in_days(2)),
                                           token=self.token), 200)
        self.client.post("/__test/clock", {"offsetSeconds": 3 * 24 * 3600})
        later = self.client.password_grant("sender@example.com").json["access_token"]
        self.assertEqual(self.client.sync(later)["sends"], [])

    def test_file_send_is_announced_then_uploaded(self):
        content = b"\x02" + bytes(1056)
        announce = self.client.post("/api/sends/file/v2", send_body(
            type=1, text=None, file={"fileName": ENC}, fileLength=len(content)), token=self.token)
        answer = self.assertStatus(announce, 200).json
        send = answer["sendResponse"]
        self.assertEqual((send["type"], send["file"]["fileName"], send["file"]["size"]),
                         (1, ENC, "1057"))
        path = f"/api/sends/{send['id']}/file/{send['file']['id']}"
        body, headers = multipart(content[:1000])
        self.assertStatus(self.client.post(path, raw=body, headers=headers, token=self.token), 400)
        body, headers = multipart(content)
        self.assertStatus(self.client.post(path, raw=body, headers=headers, token=self.token), 200)
        self.assertStatus(self.client.post(path, raw=body, headers=headers, token=self.token), 400)
        missing_part, headers = multipart(content, field="other")
        self.assertStatus(self.client.post(path, raw=missing_part, headers=headers,
                                           token=self.token), 400)

    def test_file_sends_need_the_v2_endpoint(self):
        answer = self.client.post("/api/sends", send_body(type=1, text=None,
                                                          file={"fileName": ENC}), token=self.token)
        self.assertStatus(answer, 400)

    def test_anyone_with_the_access_id_opens_a_send_within_its_limits(self):
        created = self.assertStatus(self.client.post(
            "/api/sends", send_body(password="aGFzaA==", maxAccessCount=1, hideEmail=True),
            token=self.token), 200).json
        path = f"/api/sends/access/{created['accessId']}"
        self.assertStatus(self.client.post(path), 401)
        self.assertStatus(self.client.post(path, {"password": "b3RoZXI="}), 400)
        opened = self.assertStatus(self.client.post(path, {"password": "aGFzaA=="}), 200).json
        self.assertEqual((opened["name"], opened["text"], opened["creatorIdentifier"]),
                         (ENC, {"text": ENC, "hidden": False}, None))
        # The one allowed access is used up.
        self.assertStatus(self.client.post(path, {"password": "aGFzaA=="}), 404)
        self.assertStatus(self.client.post("/api/sends/access/AAAAAAAAAAAAAAAAAAAAAA"), 404)

    def test_a_send_file_is_fetched_through_a_link_without_the_owners_token(self):
        content = b"\x02" + bytes(1056)
        send = self.client.post("/api/sends/file/v2", send_body(
            type=1, text=None, file={"fileName": ENC}, fileLength=len(content)),
            token=self.token).json["sendResponse"]
        file_path = f"/api/sends/{send['accessId']}/access/file/{send['file']['id']}"
        self.assertStatus(self.client.post(file_path), 404)  # nothing uploaded yet
        body, headers = multipart(content)
        self.client.post(f"/api/sends/{send['id']}/file/{send['file']['id']}", raw=body,
                         headers=headers, token=self.token)
        opened = self.assertStatus(self.client.post(f"/api/sends/access/{send['accessId']}"), 200)
        self.assertEqual(opened.json["file"]["id"], send["file"]["id"])
        link = self.assertStatus(self.client.post(file_path), 200).json["url"]
        self.assertEqual(self.assertStatus(self.client.get(link), 200).body, content)
        self.assertStatus(self.client.get(link.split("?")[0]), 404)
        self.assertEqual(self.client.sync(self.token)["sends"][0]["accessCount"], 1)
