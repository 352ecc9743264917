import base64
import hashlib
import hmac
import struct
import time

from tests.support import ServerTestCase, server_hash

SECRET = base64.b32encode(b"12345678901234567890").decode()


def totp(secret, at, digits=6):
    key = base64.b32decode(secret)
    digest = hmac.new(key, struct.pack(">Q", int(at // 30)), hashlib.sha1).digest()
    offset = digest[-1] & 0x0F
    return str((struct.unpack(">I", digest[offset:offset + 4])[0] & 0x7FFFFFFF)
               % 10 ** digits).zfill(digits)


class TwoFactorTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.email = "tfa@example.com"
        self.assertStatus(self.client.register(self.email), 200)

    def providers(self, providers):
        self.assertStatus(self.client.post("/__test/two-factor",
                                           {"email": self.email, "providers": providers}), 200)

    def test_reference_code_matches_the_published_vector(self):
        self.assertEqual(totp(SECRET, 59, digits=8), "94287082")

    def test_authenticator_code_is_required_and_checked(self):
        self.providers({"0": {"secret": SECRET}})
        refusal = self.assertStatus(self.client.password_grant(self.email), 400).json
        self.assertEqual(refusal["error"], "invalid_grant")
        self.assertEqual(refusal["TwoFactorProviders"], ["0"])
        self.assertEqual(refusal["TwoFactorProviders2"], {"0": None})
        self.assertIn("error_description", refusal)
        wrong = self.client.password_grant(self.email, twoFactorToken="000000",
                                           twoFactorProvider="0", twoFactorRemember="0")
        self.assertIn("TwoFactorProviders2", self.assertStatus(wrong, 400).json)
        good = self.client.password_grant(self.email, twoFactorToken=totp(SECRET, time.time()),
                                          twoFactorProvider="0", twoFactorRemember="0")
        self.assertNotIn("TwoFactorToken", self.assertStatus(good, 200).json)

    def test_codes_follow_the_server_clock(self):
        self.providers({"0": {"secret": SECRET}})
        self.client.post("/__test/clock", {"offsetSeconds": 3600})
        now_code = self.client.password_grant(self.email, twoFactorToken=totp(SECRET, time.time()),
                                              twoFactorProvider="0")
        self.assertStatus(now_code, 400)
        later = self.client.password_grant(
            self.email, twoFactorToken=totp(SECRET, time.time() + 3600), twoFactorProvider="0")
        self.assertStatus(later, 200)

    def test_email_code_from_the_outbox_logs_in(self):
        self.providers({"1": {}})
        refusal = self.assertStatus(self.client.password_grant(self.email), 400).json
        self.assertEqual(refusal["TwoFactorProviders2"], {"1": {"Email": "t**@example.com"}})
        self.assertStatus(self.client.post("/api/two-factor/send-email-login", {
            "email": self.email, "masterPasswordHash": server_hash(self.email)}), 200)
        mails = self.client.get(f"/__test/outbox?email={self.email}").json
        self.assertGreaterEqual(len(mails), 1)
        code = mails[-1]["code"]
        self.assertRegex(code, r"^\d{6}$")
        self.assertIn(code, mails[-1]["body"])
        answer = self.client.password_grant(self.email, twoFactorToken=code,
                                            twoFactorProvider="1", twoFactorRemember="0")
        self.assertStatus(answer, 200)
        # A used code does not work twice.
        again = self.client.password_grant(self.email, twoFactorToken=code, twoFactorProvider="1")
        self.assertStatus(again, 400)

    def test_sending_the_email_code_needs_the_password_hash(self):
        self.providers({"1": {}})
        wrong = self.client.post("/api/two-factor/send-email-login", {
            "email": self.email, "masterPasswordHash": "d3Jvbmc="})
        self.assertStatus(wrong, 400)
        self.assertEqual(self.client.get(f"/__test/outbox?email={self.email}").json, [])

    def test_remembered_device_skips_the_second_factor_on_that_device_only(self):
        self.providers({"0": {"secret": SECRET}, "1": {}})
        refusal = self.client.password_grant(self.email).json
        self.assertEqual(sorted(refusal["TwoFactorProviders"]), ["0", "1"])
        first = self.client.password_grant(self.email, twoFactorToken=totp(SECRET, time.time()),
                                           twoFactorProvider="0", twoFactorRemember="1")
        remember = self.assertStatus(first, 200).json["TwoFactorToken"]
        same_device = self.client.password_grant(self.email, twoFactorToken=remember,
                                                 twoFactorProvider="5", twoFactorRemember="0")
        self.assertStatus(same_device, 200)
        other_device = self.client.password_grant(self.email, device="device-2",
                                                  twoFactorToken=remember, twoFactorProvider="5")
        self.assertIn("TwoFactorProviders", self.assertStatus(other_device, 400).json)
        forged = self.client.password_grant(self.email, twoFactorToken="made-up",
                                            twoFactorProvider="5")
        self.assertStatus(forged, 400)

    def test_an_empty_provider_map_turns_two_step_login_off(self):
        self.providers({"0": {"secret": SECRET}})
        self.assertStatus(self.client.password_grant(self.email), 400)
        self.providers({})
        self.assertStatus(self.client.password_grant(self.email), 200)

    def test_control_refuses_unknown_providers_and_accounts(self):
        self.assertStatus(self.client.post("/__test/two-factor", {
            "email": self.email, "providers": {"7": {}}}), 400)
        self.assertStatus(self.client.post("/__test/two-factor", {
            "email": "nobody@example.com", "providers": {}}), 404)
