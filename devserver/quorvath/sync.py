"""The sync answer: everything an account may see, in one document."""

from . import access, accounts, cipher_views, folders, org_collections, sends, users


def sync(request):
    services = request.services
    user_id = request.user["id"]
    exclude_domains = request.query.get("excludeDomains", "").lower() == "true"
    with services.store.transaction() as db:
        user = users.by_id(db, user_id)
        return {
            "profile": accounts.profile(db, user),
            "folders": folders.list_for(db, user_id),
            "collections": org_collections.sync_records(db, user_id),
            "policies": [],
            "ciphers": cipher_views.records(db, services, user_id,
                                            access.visible_ciphers(db, user_id)),
            "domains": None if exclude_domains else {
                "equivalentDomains": [], "globalEquivalentDomains": [], "object": "domains"},
            "sends": sends.list_for(db, services, user_id),
            "object": "sync",
        }


def register_routes(router):
    router.add("GET", "/api/sync", sync)
