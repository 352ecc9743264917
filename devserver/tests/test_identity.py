import base64
import json

from tests.support import ENC, ServerTestCase, server_hash


def claims_of(token):
    payload = token.split(".")[1]
    return json.loads(base64.urlsafe_b64decode(payload + "=" * (-len(payload) % 4)))


class PreloginAndRegistrationTest(ServerTestCase):
    def test_prelogin_answers_the_account_settings_and_defaults_for_unknown_addresses(self):
        self.client.register("argon@example.com", kdf=1, kdfIterations=3, kdfMemory=64,
                             kdfParallelism=4)
        known = self.client.post("/identity/accounts/prelogin", {"email": " Argon@Example.com "})
        self.assertEqual(known.json, {"kdf": 1, "kdfIterations": 3, "kdfMemory": 64,
                                      "kdfParallelism": 4})
        unknown = self.client.post("/identity/accounts/prelogin", {"email": "nobody@example.com"})
        self.assertEqual(unknown.json, {"kdf": 0, "kdfIterations": 600000, "kdfMemory": None,
                                        "kdfParallelism": None})

    def test_registration_refuses_duplicates_and_bad_fields(self):
        self.assertStatus(self.client.register("dup@example.com"), 200)
        duplicate = self.assertStatus(self.client.register("DUP@example.com"), 400)
        self.assertIn("already taken", duplicate.json["validationErrors"][""][0])
        cases = [
            ({"email": "not-an-address"}, "Email"),
            ({"kdfIterations": 1000}, "KdfIterations"),
            ({"key": "plain text"}, "Key"),
            ({"masterPasswordHash": 12}, "MasterPasswordHash"),
            ({"masterPasswordHint": "x" * 51}, "MasterPasswordHint"),
        ]
        for extra, field in cases:
            with self.subTest(field=field):
                extra.setdefault("email", f"{field.lower()}@example.com")
                answer = self.assertStatus(self.client.register(**extra), 400)
                self.assertIn(field, answer.json["validationErrors"])

    def test_the_server_hash_is_not_stored_as_sent(self):
        self.client.register("stored@example.com", password_hash="c2VjcmV0LWhhc2g=")
        with open(f"{self.data_dir}/devserver.sqlite3", "rb") as db:
            self.assertNotIn(b"c2VjcmV0LWhhc2g=", db.read())


class PasswordGrantTest(ServerTestCase):
    def test_answer_carries_tokens_keys_and_kdf_in_the_server_letter_case(self):
        self.client.register("alice@example.com", name="Alice")
        answer = self.assertStatus(self.client.password_grant("alice@example.com"), 200).json
        for key in ("access_token", "refresh_token", "Key", "PrivateKey", "Kdf", "KdfIterations",
                    "KdfMemory", "KdfParallelism"):
            self.assertIn(key, answer)
        self.assertEqual((answer["Key"], answer["Kdf"], answer["KdfIterations"]),
                         (ENC, 0, 600000))
        claims = claims_of(answer["access_token"])
        self.assertEqual((claims["email"], claims["name"]), ("alice@example.com", "Alice"))
        self.assertGreater(claims["exp"], claims["nbf"])
        self.assertEqual(json.loads(base64.urlsafe_b64decode(
            answer["access_token"].split(".")[0] + "==")), {"alg": "HS256", "typ": "JWT"})

    def test_refusals(self):
        self.client.register("bob@example.com")
        base = {"grant_type": "password", "username": "bob@example.com",
                "password": server_hash("bob@example.com"), "scope": "api offline_access",
                "client_id": "desktop", "deviceType": "8", "deviceIdentifier": "d",
                "deviceName": "linux"}
        cases = [
            ("wrong password", dict(base, password="d3Jvbmc="), "bob@example.com", "invalid_grant"),
            ("unknown account", dict(base, username="x@example.com"), "x@example.com",
             "invalid_grant"),
            ("no device identifier", dict(base, deviceIdentifier=""), "bob@example.com",
             "invalid_request"),
            ("unknown client", dict(base, client_id="toaster"), "bob@example.com",
             "invalid_client"),
            ("auth e-mail of someone else", base, "eve@example.com", "invalid_request"),
            ("no auth e-mail", base, None, "invalid_request"),
        ]
        for name, fields, header_email, error in cases:
            with self.subTest(name):
                answer = self.assertStatus(self.client.token(fields, header_email), 400)
                self.assertEqual(answer.json["error"], error)
                self.assertIn("error_description", answer.json)
        wrong = self.client.token(cases[0][1], "bob@example.com").json
        self.assertEqual(wrong["ErrorModel"]["Message"],
                         "Username or password is incorrect. Try again.")

    def test_a_json_body_is_refused(self):
        answer = self.assertStatus(self.client.post("/identity/connect/token", {"a": 1}), 400)
        self.assertEqual(answer.json["error"], "invalid_request")


class TokenLifetimeTest(ServerTestCase):
    server_options = {"token_lifetime": 120}

    def test_expired_token_gets_401_and_refresh_gives_a_working_one(self):
        tokens = self.client.account("carol@example.com")
        self.assertEqual(claims_of(tokens["access_token"])["exp"]
                         - claims_of(tokens["access_token"])["nbf"], 120)
        self.assertStatus(self.client.get("/api/sync", token=tokens["access_token"]), 200)
        self.client.post("/__test/clock", {"offsetSeconds": 121})
        expired = self.assertStatus(self.client.get("/api/sync", token=tokens["access_token"]), 401)
        self.assertEqual(expired.body, b"")
        renewed = self.assertStatus(self.client.refresh_grant(tokens["refresh_token"]), 200).json
        self.assertNotEqual(renewed["refresh_token"], tokens["refresh_token"])
        self.assertStatus(self.client.get("/api/sync", token=renewed["access_token"]), 200)
        # A refresh token works once; its successor keeps working.
        reused = self.assertStatus(self.client.refresh_grant(tokens["refresh_token"]), 400)
        self.assertEqual(reused.json["error"], "invalid_grant")
        self.assertStatus(self.client.refresh_grant(renewed["refresh_token"]), 200)

    def test_forged_and_malformed_tokens_get_401(self):
        tokens = self.client.account("dave@example.com")
        header, claims, signature = tokens["access_token"].split(".")
        forged_claims = dict(claims_of(tokens["access_token"]), sub="someone-else")
        forged = ".".join((header, base64.urlsafe_b64encode(
            json.dumps(forged_claims).encode()).decode().rstrip("="), signature))
        for token in (forged, "not-a-jwt", header + "." + claims + ".", ""):
            with self.subTest(token=token[:20]):
                self.assertStatus(self.client.get("/api/sync", token=token or None), 401)

    def test_changing_the_master_password_ends_sessions(self):
        tokens = self.client.account("erin@example.com")
        token = tokens["access_token"]
        wrong = self.client.post("/api/accounts/password", {
            "masterPasswordHash": "d3Jvbmc=", "newMasterPasswordHash": "bmV3", "key": ENC,
            "masterPasswordHint": None}, token=token)
        self.assertEqual(self.assertStatus(wrong, 400).json["validationErrors"],
                         {"MasterPasswordHash": ["Invalid password."]})
        self.assertStatus(self.client.post("/api/accounts/password", {
            "masterPasswordHash": server_hash("erin@example.com"), "newMasterPasswordHash": "bmV3",
            "masterPasswordHint": "new hint", "key": ENC}, token=token), 200)
        self.assertStatus(self.client.get("/api/sync", token=token), 401)
        self.assertStatus(self.client.refresh_grant(tokens["refresh_token"]), 400)
        self.assertStatus(self.client.password_grant("erin@example.com"), 400)
        self.assertStatus(self.client.password_grant("erin@example.com", "bmV3"), 200)


class TestControlWitnessTest(ServerTestCase):
    def test_reported_kdf_replaces_only_the_chosen_answer(self):
        self.client.register("kdf@example.com")
        hostile = {"kdf": 1, "kdfIterations": 1, "kdfMemory": 1, "kdfParallelism": 64}
        self.assertStatus(self.client.post("/__test/reported-kdf",
                                           {"email": "KDF@example.com", "answer": "prelogin",
                                            **hostile}), 200)
        prelogin = self.client.post("/identity/accounts/prelogin", {"email": "kdf@example.com"})
        self.assertEqual(prelogin.json, hostile)
        grant = self.assertStatus(self.client.password_grant("kdf@example.com"), 200).json
        self.assertEqual((grant["Kdf"], grant["KdfIterations"]), (0, 600000))

        self.client.post("/__test/reported-kdf", {"email": "kdf@example.com", "answer": "token",
                                                  "kdfIterations": 5})
        grant = self.assertStatus(self.client.password_grant("kdf@example.com"), 200).json
        self.assertEqual((grant["Kdf"], grant["KdfIterations"], grant["KdfMemory"]),
                         (None, 5, None))
        self.assertEqual(grant["Key"], ENC)

    def test_credentials_lists_every_bearer_and_refresh_token_received(self):
        answer = self.client.account("seen@example.com")
        self.client.sync(answer["access_token"])
        self.client.get("/api/config", token="not-even-valid")
        self.assertStatus(self.client.refresh_grant(answer["refresh_token"]), 200)
        user_id = claims_of(answer["access_token"])["sub"]
        self.client.refresh_grant(answer["refresh_token"])  # used up by now
        seen = self.client.get("/__test/credentials").json
        refresh = answer["refresh_token"]
        self.assertEqual(seen["bearerTokens"], [answer["access_token"], "not-even-valid"])
        self.assertEqual(seen["refreshTokens"], [{"token": refresh, "userId": user_id},
                                                 {"token": refresh, "userId": None}])
        self.client.post("/__test/reset")
        self.assertEqual(self.client.get("/__test/credentials").json,
                         {"bearerTokens": [], "refreshTokens": []})
