"""Everything a handler may use, built once per server: storage, clock, tokens, files, faults."""

from . import (accounts, attachments, ciphers, folders, identity, org_collections, organizations,
               public, send_access, sends, sync, test_control, two_factor, users)
from .clock import Clock
from .errors import Unauthorized
from .faults import FaultList
from .files import FileStore
from .handling_times import HandlingTimes
from .router import Router
from .storage import Storage
from .tokens import TokenService
from .witness import NoWitness, Witness


class Services:
    def __init__(self, data_dir, token_lifetime, test_control_enabled):
        self.store = Storage(data_dir)
        # A shifted clock is a test's doing; without the control API the server keeps real time.
        self.clock = Clock(test_control.stored_clock_offset(self.store)
                           if test_control_enabled else 0)
        self.tokens = TokenService(self.store, self.clock, token_lifetime)
        self.files = FileStore(data_dir)
        self.faults = FaultList()
        self.witness = Witness() if test_control_enabled else NoWitness()
        # Kept only for the control API, which is what reads them.
        self.handling_times = HandlingTimes() if test_control_enabled else None
        self.base_url = ""
        self.router = Router()
        for module in (identity, two_factor, accounts, sync, ciphers, attachments, folders, sends,
                       send_access, organizations, org_collections, public):
            module.register_routes(self.router)
        if test_control_enabled:
            test_control.register_routes(self.router)

    def authenticate(self, header):
        """The account of a valid bearer token; the token must still match the account's
        security stamp, so a password change ends every session."""
        scheme, _, token = (header or "").partition(" ")
        if scheme.lower() != "bearer" or not token.strip():
            raise Unauthorized("invalid_request")
        claims = self.tokens.verify_access_token(token.strip())
        with self.store.transaction() as db:
            user = users.by_id(db, claims.get("sub"))
        if user is None or user["security_stamp"] != claims.get("sstamp"):
            raise Unauthorized()
        return user
