from tests.support import ENC, RSA_ENC, ServerTestCase, login_item, send_body, server_hash

OWNER, USER = 0, 2
INVITED, ACCEPTED, CONFIRMED = 0, 1, 2


class OrganizationTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.alice = self.client.account("alice@example.com")["access_token"]
        self.bob = self.client.account("bob@example.com")["access_token"]
        self.carol = self.client.account("carol@example.com")["access_token"]

    def create_organization(self):
        answer = self.client.post("/api/organizations", {
            "name": "Acme", "billingEmail": "alice@example.com", "collectionName": ENC,
            "key": RSA_ENC, "keys": {"publicKey": "AAAA", "encryptedPrivateKey": ENC},
            "planType": 0}, token=self.alice)
        org_id = self.assertStatus(answer, 200).json["id"]
        collection_id = self.client.sync(self.alice)["collections"][0]["id"]
        return org_id, collection_id

    def members(self, org_id, token=None):
        answer = self.client.get(f"/api/organizations/{org_id}/users?includeCollections=true",
                                 token=token or self.alice)
        return {m["email"]: m for m in self.assertStatus(answer, 200).json["data"]}

    def add_bob(self, org_id, collection_id, read_only):
        self.assertStatus(self.client.post(f"/api/organizations/{org_id}/users/invite", {
            "emails": ["bob@example.com"], "type": USER,
            "collections": [{"id": collection_id, "readOnly": read_only, "hidePasswords": False,
                             "manage": False}],
            "groups": [], "accessAll": False, "accessSecretsManager": False, "permissions": {}},
            token=self.alice), 200)
        self.bob = self.client.password_grant("bob@example.com").json["access_token"]
        bob = self.members(org_id)["bob@example.com"]
        key = self.client.get(f"/api/users/{bob['userId']}/public-key", token=self.alice).json
        self.assertTrue(key["publicKey"])
        self.assertStatus(self.client.post(
            f"/api/organizations/{org_id}/users/{bob['id']}/confirm", {"key": RSA_ENC},
            token=self.alice), 200)
        return bob["id"]

    def org_item(self, org_id, collection_id):
        answer = self.client.post("/api/ciphers/create", {
            "cipher": login_item(organizationId=org_id), "collectionIds": [collection_id]},
            token=self.alice)
        return self.assertStatus(answer, 200).json

    def test_creation_makes_the_creator_a_confirmed_owner_with_a_first_collection(self):
        org_id, collection_id = self.create_organization()
        synced = self.client.sync(self.alice)
        organization = synced["profile"]["organizations"][0]
        self.assertEqual((organization["id"], organization["name"], organization["key"],
                          organization["type"], organization["enabled"]),
                         (org_id, "Acme", RSA_ENC, OWNER, True))
        self.assertEqual(synced["collections"][0]["name"], ENC)
        alice = self.members(org_id)["alice@example.com"]
        self.assertEqual((alice["type"], alice["status"]), (OWNER, CONFIRMED))
        self.assertTrue(alice["userId"])

    def test_invitation_is_accepted_at_next_login_and_confirmed_with_the_wrapped_key(self):
        org_id, collection_id = self.create_organization()
        self.client.post(f"/api/organizations/{org_id}/users/invite", {
            "emails": ["bob@example.com"], "type": USER, "collections": [], "groups": []},
            token=self.alice)
        invited = self.members(org_id)["bob@example.com"]
        self.assertEqual((invited["status"], invited["userId"]), (INVITED, None))
        mails = self.client.get("/__test/outbox?email=bob@example.com").json
        self.assertIn("Acme", mails[-1]["subject"])
        confirm_early = self.client.post(
            f"/api/organizations/{org_id}/users/{invited['id']}/confirm", {"key": RSA_ENC},
            token=self.alice)
        self.assertStatus(confirm_early, 400)
        self.client.password_grant("bob@example.com")
        accepted = self.members(org_id)["bob@example.com"]
        self.assertEqual(accepted["status"], ACCEPTED)
        self.assertEqual(self.client.sync(self.bob)["profile"]["organizations"], [])
        self.assertStatus(self.client.post(
            f"/api/organizations/{org_id}/users/{accepted['id']}/confirm", {"key": RSA_ENC},
            token=self.alice), 200)
        self.assertEqual(self.members(org_id)["bob@example.com"]["status"], CONFIRMED)
        orgs = self.client.sync(self.bob)["profile"]["organizations"]
        self.assertEqual([(o["id"], o["key"], o["type"]) for o in orgs], [(org_id, RSA_ENC, USER)])

    def test_collection_rights_govern_what_a_member_sees_and_changes(self):
        org_id, collection_id = self.create_organization()
        hidden = self.client.post(f"/api/organizations/{org_id}/collections", {
            "name": ENC, "externalId": None, "groups": [], "users": []}, token=self.alice).json
        self.add_bob(org_id, collection_id, read_only=True)
        item = self.org_item(org_id, collection_id)
        self.org_item(org_id, hidden["id"])
        both = self.client.post("/api/ciphers/create", {
            "cipher": login_item(organizationId=org_id),
            "collectionIds": [collection_id, hidden["id"]]}, token=self.alice).json
        self.assertEqual(sorted(both["collectionIds"]), sorted([collection_id, hidden["id"]]))
        synced = self.client.sync(self.bob)
        # The member sees the items of its collection, and only its collection's id on them.
        self.assertEqual(sorted((c["id"], tuple(c["collectionIds"])) for c in synced["ciphers"]),
                         sorted([(item["id"], (collection_id,)), (both["id"], (collection_id,))]))
        synced["ciphers"] = [c for c in synced["ciphers"] if c["id"] == item["id"]]
        self.assertEqual((synced["ciphers"][0]["edit"], synced["collections"][0]["readOnly"]),
                         (False, True))
        path = f"/api/ciphers/{item['id']}"
        self.assertStatus(self.client.put(path, login_item(organizationId=org_id), token=self.bob), 400)
        self.assertStatus(self.client.put(f"{path}/delete", token=self.bob), 400)
        # Favourites are per account, and allowed without edit rights.
        self.assertStatus(self.client.put(f"{path}/partial", {"folderId": None, "favorite": True},
                                          token=self.bob), 200)
        self.assertFalse(self.client.sync(self.alice)["ciphers"][0]["favorite"])
        # A plain member does not administer the organisation.
        self.assertStatus(self.client.get(f"/api/organizations/{org_id}/users", token=self.bob), 404)
        self.assertStatus(self.client.post(f"/api/organizations/{org_id}/collections", {
            "name": ENC}, token=self.bob), 404)

    def test_outsiders_get_not_found_for_everything_of_others(self):
        org_id, collection_id = self.create_organization()
        personal = self.client.post("/api/ciphers", login_item(), token=self.alice).json
        org_item = self.org_item(org_id, collection_id)
        folder = self.client.post("/api/folders", {"name": ENC}, token=self.alice).json
        send = self.client.post("/api/sends", send_body(), token=self.alice).json
        cases = [
            ("GET", f"/api/ciphers/{personal['id']}", None),
            ("PUT", f"/api/ciphers/{personal['id']}", login_item()),
            ("PUT", f"/api/ciphers/{personal['id']}/partial", {"folderId": None, "favorite": True}),
            ("PUT", f"/api/ciphers/{personal['id']}/delete", None),
            ("DELETE", f"/api/ciphers/{org_item['id']}", None),
            ("PUT", f"/api/ciphers/{org_item['id']}/collections", {"collectionIds": []}),
            ("POST", f"/api/ciphers/{personal['id']}/attachment/v2",
             {"key": ENC, "fileName": ENC, "fileSize": 10}),
            ("PUT", f"/api/folders/{folder['id']}", {"name": ENC}),
            ("DELETE", f"/api/folders/{folder['id']}", None),
            ("GET", f"/api/organizations/{org_id}/users", None),
            ("GET", f"/api/organizations/{org_id}/collections", None),
            ("POST", f"/api/organizations/{org_id}/users/invite", {"emails": ["x@example.com"],
                                                                   "type": 2}),
            ("POST", f"/api/organizations/{org_id}/leave", None),
            ("DELETE", f"/api/organizations/{org_id}", {"masterPasswordHash":
                                                        server_hash("carol@example.com")}),
            ("POST", "/api/ciphers/create", {"cipher": login_item(organizationId=org_id),
                                             "collectionIds": [collection_id]}),
            ("PUT", f"/api/sends/{send['id']}/remove-password", None),
            ("DELETE", f"/api/sends/{send['id']}", None),
        ]
        for method, path, body in cases:
            with self.subTest(method=method, path=path):
                answer = self.client.request(method, path, body, token=self.carol)
                self.assertIn(answer.status, (403, 404), answer.body[:200])
                self.assertNotIn(b"2.AAAA", answer.body)
        self.assertEqual(self.client.sync(self.carol)["ciphers"], [])

    def test_share_moves_a_personal_item_into_the_organisation(self):
        org_id, collection_id = self.create_organization()
        self.add_bob(org_id, collection_id, read_only=False)
        item = self.client.post("/api/ciphers", login_item(), token=self.alice).json
        path = f"/api/ciphers/{item['id']}/share"
        no_collection = {"cipher": login_item(organizationId=org_id), "collectionIds": []}
        self.assertStatus(self.client.put(path, no_collection, token=self.alice), 400)
        self.assertStatus(self.client.put(path, {
            "cipher": login_item(organizationId=org_id), "collectionIds": [collection_id]},
            token=self.alice), 200)
        shared = self.client.sync(self.bob)["ciphers"]
        self.assertEqual([(c["id"], c["organizationId"], c["collectionIds"], c["edit"])
                          for c in shared], [(item["id"], org_id, [collection_id], True)])

    def test_collection_details_rename_and_delete(self):
        org_id, collection_id = self.create_organization()
        bob_member = self.add_bob(org_id, collection_id, read_only=True)
        base = f"/api/organizations/{org_id}/collections/{collection_id}"
        details = self.assertStatus(self.client.get(f"{base}/details", token=self.alice), 200).json
        self.assertEqual(details["users"], [{"id": bob_member, "readOnly": True,
                                             "hidePasswords": False, "manage": False}])
        renamed = dict(details, name=ENC.replace("2.AAAA", "2.CCCC"))
        self.assertStatus(self.client.put(base, renamed, token=self.alice), 200)
        listed = self.client.get(f"/api/organizations/{org_id}/collections", token=self.alice)
        self.assertEqual(listed.json["data"][0]["name"], renamed["name"])
        self.assertEqual(self.client.sync(self.bob)["collections"][0]["name"], renamed["name"])
        self.assertStatus(self.client.delete(base, token=self.alice), 200)
        self.assertEqual(self.client.sync(self.bob)["collections"], [])

    def test_leave_remove_and_delete(self):
        org_id, collection_id = self.create_organization()
        self.org_item(org_id, collection_id)
        bob_member = self.add_bob(org_id, collection_id, read_only=False)
        self.assertStatus(self.client.post(f"/api/organizations/{org_id}/leave", token=self.alice), 400)
        self.assertStatus(self.client.post(f"/api/organizations/{org_id}/leave", token=self.bob), 200)
        self.assertEqual(self.client.sync(self.bob)["ciphers"], [])
        bob_member = self.add_bob(org_id, collection_id, read_only=False)
        self.assertStatus(self.client.delete(f"/api/organizations/{org_id}/users/{bob_member}",
                                             token=self.alice), 200)
        self.assertEqual(self.client.sync(self.bob)["profile"]["organizations"], [])
        wrong = self.client.delete(f"/api/organizations/{org_id}",
                                   {"masterPasswordHash": "d3Jvbmc="}, token=self.alice)
        self.assertStatus(wrong, 400)
        self.assertStatus(self.client.delete(f"/api/organizations/{org_id}", {
            "masterPasswordHash": server_hash("alice@example.com")}, token=self.alice), 200)
        synced = self.client.sync(self.alice)
        self.assertEqual((synced["ciphers"], synced["collections"],
                          synced["profile"]["organizations"]), ([], [], []))
