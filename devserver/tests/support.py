"""Starting the real server process on a free port and talking HTTP to it."""

import base64
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.parse
import urllib.request
import uuid

SERVER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "server.py")

# A well-formed encrypted string; the server never decrypts anything.
ENC = "2.AAAAAAAAAAAAAAAAAAAAAA==|AAAAAAAAAAAAAAAAAAAAAA==|AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="
RSA_ENC = "4.AAAAAAAAAAAAAAAAAAAAAA=="


class ServerProcess:
    def __init__(self, data_dir, test_control=True, token_lifetime=None):
        args = [sys.executable, SERVER, "--port", "0", "--data", data_dir]
        if test_control:
            args.append("--test-control")
        if token_lifetime is not None:
            args += ["--token-lifetime", str(token_lifetime)]
        # The server's own diagnostics go to the test run's stderr.
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("listening on http://127.0.0.1:"):
            self.stop()
            raise RuntimeError(f"server did not start: {line!r}")
        self.base_url = line[len("listening on "):]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        self.process.stdout.close()


class Answer:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers
        self.body = body

    @property
    def json(self):
        return json.loads(self.body.decode("utf-8")) if self.body else None

    @property
    def text(self):
        return self.body.decode("utf-8")


class Client:
    def __init__(self, base_url):
        self.base_url = base_url

    def request(self, method, path, body=None, token=None, headers=None, raw=None):
        data = raw
        all_headers = {"Accept": "application/json"}
        if body is not None:
            data = json.dumps(body).encode("utf-8")
            all_headers["Content-Type"] = "application/json; charset=utf-8"
        if token:
            all_headers["Authorization"] = f"Bearer {token}"
        all_headers.update(headers or {})
        url = path if path.startswith("http") else self.base_url + path
        req = urllib.request.Request(url, data=data, method=method, headers=all_headers)
        try:
            with urllib.request.urlopen(req, timeout=30) as response:
                return Answer(response.status, response.headers, response.read())
        except urllib.error.HTTPError as error:
            with error:
                return Answer(error.code, error.headers, error.read())

    def get(self, path, **kw):
        return self.request("GET", path, **kw)

    def post(self, path, body=None, **kw):
        return self.request("POST", path, body, **kw)

    def put(self, path, body=None, **kw):
        return self.request("PUT", path, body, **kw)

    def delete(self, path, body=None, **kw):
        return self.request("DELETE", path, body, **kw)

    # Identity -------------------------------------------------------------------------------

    def register(self, email, password_hash=None, **extra):
        body = {"email": email, "name": email.split("@")[0], "masterPasswordHash":
                password_hash or server_hash(email), "masterPasswordHint": None, "key": ENC,
                "kdf": 0, "kdfIterations": 600000, "kdfMemory": None, "kdfParallelism": None,
                "keys": {"publicKey": base64.b64encode(email.encode()).decode(),
                         "encryptedPrivateKey": ENC}}
        body.update(extra)
        return self.post("/identity/accounts/register", body)

    def token(self, fields, email=None):
        headers = {"Content-Type": "application/x-www-form-urlencoded; charset=utf-8"}
        if email is not None:
            headers["Auth-Email"] = base64.urlsafe_b64encode(email.encode()).decode().rstrip("=")
        return self.request("POST", "/identity/connect/token", headers=headers,
                            raw=urllib.parse.urlencode(fields).encode("ascii"))

    def password_grant(self, email, password_hash=None, device="device-1", **two_factor):
        fields = {"grant_type": "password", "username": email,
                  "password": password_hash or server_hash(email), "scope": "api offline_access",
                  "client_id": "desktop", "deviceType": "8", "deviceIdentifier": device,
                  "deviceName": "linux"}
        fields.update(two_factor)
        return self.token(fields, email)

    def refresh_grant(self, refresh_token):
        return self.token({"grant_type": "refresh_token", "client_id": "desktop",
                           "refresh_token": refresh_token})

    def account(self, email):
        """Register and log in; gives the token answer."""
        assert self.register(email).status == 200
        answer = self.password_grant(email)
        assert answer.status == 200, answer.body
        return answer.json

    # Items ----------------------------------------------------------------------------------

    def sync(self, token):
        answer = self.get("/api/sync?excludeDomains=true", token=token)
        assert answer.status == 200, answer.body
        return answer.json


def server_hash(email):
    """A stand-in for the client's server hash of an account's password."""
    return base64.b64encode(uuid.uuid5(uuid.NAMESPACE_URL, email).bytes * 2).decode()


def login_item(**extra):
    item = {"type": 1, "organizationId": None, "folderId": None, "favorite": False,
            "reprompt": 0, "key": None, "name": ENC, "notes": None,
            "login": {"username": ENC, "password": ENC, "totp": None,
                      "passwordRevisionDate": None,
                      "uris": [{"uri": ENC, "uriChecksum": ENC, "match": None}]},
            "card": None, "identity": None, "secureNote": None, "sshKey": None,
            "lastKnownRevisionDate": None, "fields": None, "passwordHistory": None}
    item.update(extra)
    return item


def in_days(days):
    moment = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(days=days)
    return moment.strftime("%Y-%m-%dT%H:%M:%S.%f")[:-3] + "Z"


def send_body(**extra):
    body = {"type": 0, "name": ENC, "notes": None, "key": ENC, "maxAccessCount": None,
            "expirationDate": None, "deletionDate": in_days(7), "disabled": False,
            "hideEmail": False, "password": None, "text": {"text": ENC, "hidden": False},
            "file": None}
    body.update(extra)
    return body


def multipart(data, field="data", filename=ENC):
    boundary = uuid.uuid4().hex
    body = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"{field}\"; "
            f"filename=\"{filename}\"\r\nContent-Type: application/octet-stream\r\n\r\n"
            ).encode() + data + f"\r\n--{boundary}--\r\n".encode()
    return body, {"Content-Type": f"multipart/form-data; boundary={boundary}"}


class ServerTestCase(unittest.TestCase):
    """One server per test class, reset before each test."""

    server_options = {}

    @classmethod
    def setUpClass(cls):
        cls.data_dir = tempfile.mkdtemp(prefix="devserver-test-")
        cls.server = ServerProcess(cls.data_dir, **cls.server_options)
        cls.client = Client(cls.server.base_url)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.data_dir, ignore_errors=True)

    def setUp(self):
        if self.server_options.get("test_control", True):
            self.assertEqual(self.client.post("/__test/reset").status, 200)

    def assertStatus(self, answer, status):
        self.assertEqual(answer.status, status, answer.body[:500])
        return answer
