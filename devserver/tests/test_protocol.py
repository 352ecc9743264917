import hashlib
import http.client
import json
import threading
import urllib.parse

from tests.support import ENC, ServerTestCase, login_item


class BadInputTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.token = self.client.account("input@example.com")["access_token"]

    def raw_request(self, method, path, headers, body=b"", chunked=False):
        parsed = urllib.parse.urlsplit(self.server.base_url)
        connection = http.client.HTTPConnection(parsed.hostname, parsed.port, timeout=30)
        try:
            connection.request(method, path, body=body, headers=headers, encode_chunked=chunked)
            response = connection.getresponse()
            return response.status, response.getheader("Content-Type"), response.read()
        finally:
            connection.close()

    def test_malformed_and_mistyped_bodies_get_400_with_a_message(self):
        auth = {"Authorization": f"Bearer {self.token}", "Content-Type": "application/json"}
        cases = [
            (b"{not json", ""),
            (b"[1, 2]", ""),
            (b"", ""),
            (json.dumps(login_item(type="one")).encode(), "Type"),
            (json.dumps(login_item(type=9)).encode(), "Type"),
            (json.dumps(login_item(name=None)).encode(), "Name"),
            (json.dumps(login_item(login={"uris": "x"})).encode(), "Login.Uris"),
            (json.dumps(login_item(fields=[{"type": 0, "name": 5}])).encode(), "Fields[0].Name"),
            (b"\xff\xfe", ""),
            (b"[" * 100000 + b"]" * 100000, ""),
        ]
        for body, field in cases:
            with self.subTest(body=body[:30]):
                status, content_type, answer = self.raw_request("POST", "/api/ciphers", auth, body)
                self.assertEqual(status, 400, answer)
                parsed = json.loads(answer)
                self.assertTrue(parsed["message"])
                self.assertIn(field, parsed["validationErrors"])
                self.assertNotIn(b"Traceback", answer)
        status, _, _ = self.raw_request("POST", "/api/ciphers", dict(auth, **{
            "Content-Type": "text/plain"}), json.dumps(login_item()).encode())
        self.assertEqual(status, 415)

    def declare_only(self, path, size, content_type):
        """Send headers that announce `size` bytes, then wait for the answer without a body."""
        parsed = urllib.parse.urlsplit(self.server.base_url)
        connection = http.client.HTTPConnection(parsed.hostname, parsed.port, timeout=30)
        try:
            connection.putrequest("POST", path)
            for name, value in (("Authorization", f"Bearer {self.token}"),
                                ("Content-Length", str(size)), ("Content-Type", content_type)):
                connection.putheader(name, value)
            connection.endheaders()
            response = connection.getresponse()
            return response.status, response.read()
        finally:
            connection.close()

    def test_oversized_bodies_are_refused_without_reading_them(self):
        item = self.client.post("/api/ciphers", login_item(), token=self.token).json
        attachment_id = self.client.post(f"/api/ciphers/{item['id']}/attachment/v2", {
            "key": ENC, "fileName": ENC, "fileSize": 100}, token=self.token).json["attachmentId"]
        cases = (("/api/ciphers", 21 * 1024 * 1024, "application/json"),
                 (f"/api/ciphers/{item['id']}/attachment/{attachment_id}", 600 * 1024 * 1024,
                  "multipart/form-data; boundary=b"))
        for path, size, content_type in cases:
            with self.subTest(path=path):
                status, answer = self.declare_only(path, size, content_type)
                self.assertEqual(status, 413, answer)
                self.assertIn("limit", json.loads(answer)["message"])
        self.assertStatus(self.client.get("/api/sync", token=self.token), 200)

    def test_chunked_bodies_are_read(self):
        headers = {"Authorization": f"Bearer {self.token}", "Content-Type": "application/json"}
        body = iter([json.dumps(login_item()).encode()[:40], json.dumps(login_item()).encode()[40:]])
        status, _, answer = self.raw_request("POST", "/api/ciphers", headers, body, chunked=True)
        self.assertEqual(status, 200, answer)

    def test_unknown_paths_and_methods_answer_in_plain_text(self):
        status, content_type, body = self.raw_request("GET", "/api/nothing-here", {})
        self.assertEqual((status, body), (404, b"Not Found"))
        self.assertTrue(content_type.startswith("text/plain"))
        status, _, _ = self.raw_request("PATCH", "/api/sync", {})
        self.assertEqual(status, 405)

    def test_concurrent_writes_are_all_kept(self):
        def create():
            self.client.post("/api/ciphers", login_item(), token=self.token)
        threads = [threading.Thread(target=create) for _ in range(12)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(len(self.client.sync(self.token)["ciphers"]), 12)


class TestControlTest(ServerTestCase):
    def test_faults_answer_the_next_matching_requests(self):
        token = self.client.account("fault@example.com")["access_token"]
        self.client.post("/__test/faults", {"method": "GET", "path": "/api/sync", "status": 500,
                                            "body": {"message": "boom"}, "count": 2})
        self.client.post("/__test/faults", {"method": "POST", "path": "/api/*", "status": 503,
                                            "body": "plain words", "count": 1})
        for _ in range(2):
            answer = self.assertStatus(self.client.get("/api/sync", token=token), 500)
            self.assertEqual(answer.json, {"message": "boom"})
        self.assertStatus(self.client.get("/api/sync", token=token), 200)
        text = self.assertStatus(self.client.post("/api/folders", {"name": "x"}, token=token), 503)
        self.assertEqual(text.text, "plain words")
        self.assertTrue(text.headers["Content-Type"].startswith("text/plain"))
        self.client.post("/__test/faults", {"method": "POST", "path": "/identity/connect/token",
                                            "status": 400, "body": {"error": "invalid_grant"}})
        self.client.post("/__test/faults", {"method": "GET", "path": "/api/config",
                                            "delayMs": 50})
        self.assertStatus(self.client.get("/api/config"), 200)
        self.assertStatus(self.client.delete("/__test/faults"), 200)
        self.assertStatus(self.client.password_grant("fault@example.com"), 200)

    def test_faults_can_add_headers_and_repeat_a_text_body(self):
        self.client.post("/__test/faults", {"method": "GET", "path": "/api/config", "status": 200,
                                            "body": "ab", "repeat": 3, "headers": {"X-Hostile": "yes"}})
        answer = self.assertStatus(self.client.get("/api/config"), 200)
        self.assertEqual(answer.text, "ababab")
        self.assertEqual(answer.headers["X-Hostile"], "yes")
        for fault in ({"headers": {"X-Split": "a\r\nInjected: 1"}}, {"body": {"a": 1}, "repeat": 2}):
            fault.update({"method": "GET", "path": "/api/config", "status": 200})
            self.assertStatus(self.client.post("/__test/faults", fault), 400)

    def test_pwned_range_answers_the_fixture_padded(self):
        digest = hashlib.sha1(b"password").hexdigest()
        self.assertStatus(self.client.post("/__test/pwned", {"counts": {digest: 3861493}}), 200)
        answer = self.assertStatus(self.client.get(f"/range/{digest[:5].lower()}"), 200).text
        lines = answer.split("\r\n")
        self.assertEqual(lines[-1], "")
        self.assertIn(f"{digest[5:].upper()}:3861493", lines)
        self.assertGreater(len(lines), 3)
        for line in lines[:-1]:
            self.assertRegex(line, r"^[0-9A-F]{35}:\d+$")
        self.assertStatus(self.client.get("/range/zzzzz"), 400)
        self.assertStatus(self.client.post("/__test/pwned", {"counts": {"abc": 1}}), 400)

    def test_icons_config_and_outbox_validation(self):
        icon = self.assertStatus(self.client.get("/icons/www.example.com/icon.png"), 200)
        self.assertEqual(icon.headers["Content-Type"], "image/png")
        self.assertTrue(icon.body.startswith(b"\x89PNG\r\n\x1a\n"))
        self.assertStatus(self.client.get("/icons/localhost/icon.png"), 404)
        self.assertTrue(self.assertStatus(self.client.get("/api/config"), 200).json["version"])
        self.assertStatus(self.client.get("/__test/outbox"), 400)

    def test_timings_tell_the_server_share_of_each_request(self):
        self.assertStatus(self.client.delete("/__test/timings"), 200)
        self.client.post("/__test/faults", {"method": "GET", "path": "/api/config", "delayMs": 40})
        self.assertStatus(self.client.get("/api/config"), 200)
        self.assertStatus(self.client.get("/api/missing"), 404)
        timings = self.assertStatus(self.client.get("/__test/timings"), 200).json
        self.assertEqual([(t["method"], t["path"]) for t in timings],
                         [("GET", "/api/config"), ("GET", "/api/missing")])
        self.assertGreaterEqual(timings[0]["ms"], 40)

    def bearer_tokens_seen(self):
        return self.client.get("/__test/credentials").json["bearerTokens"]

    def test_timings_asked_while_a_request_is_answered_wait_for_it(self):
        self.assertStatus(self.client.delete("/__test/timings"), 200)
        self.client.post("/__test/faults", {"method": "GET", "path": "/api/config", "delayMs": 300})
        answering = threading.Thread(target=self.client.get, args=("/api/config",),
                                     kwargs={"token": "still-answering"})
        answering.start()
        try:
            while "still-answering" not in self.bearer_tokens_seen():
                answering.join(0.01)
            timings = self.assertStatus(self.client.get("/__test/timings"), 200).json
        finally:
            answering.join()
        self.assertEqual([t["path"] for t in timings], ["/api/config"])

    def test_reset_forgets_everything(self):
        self.client.account("gone@example.com")
        self.assertStatus(self.client.post("/__test/reset"), 200)
        self.assertStatus(self.client.password_grant("gone@example.com"), 400)


class WithoutTestControlTest(ServerTestCase):
    server_options = {"test_control": False}

    def test_control_paths_do_not_exist(self):
        for method, path in (("POST", "/__test/reset"), ("GET", "/__test/outbox?email=a@b.c"),
                             ("POST", "/__test/faults"), ("POST", "/__test/clock"),
                             ("GET", "/__test/timings")):
            with self.subTest(path=path):
                self.assertStatus(self.client.request(method, path, {}), 404)
