"""What tests need to see of a conversation that the answers do not show: which bearer tokens
and refresh tokens reached this server, and the key-derivation settings a test wants it to report
in place of an account's own. Kept in memory only, and only with the test control API on."""

import threading


class Witness:
    def __init__(self):
        self._lock = threading.Lock()
        self._bearer_tokens = []
        self._refresh_tokens = []
        self._reported_kdf = {}

    def saw_bearer(self, header):
        scheme, _, token = (header or "").partition(" ")
        if scheme.lower() == "bearer" and token.strip():
            with self._lock:
                self._bearer_tokens.append(token.strip())

    def saw_refresh_token(self, token, user_id):
        """`user_id` is the account this server issued the token to; None when it did not issue
        it (or it was used up)."""
        with self._lock:
            self._refresh_tokens.append({"token": token, "userId": user_id})

    def credentials(self):
        with self._lock:
            return {"bearerTokens": list(self._bearer_tokens),
                    "refreshTokens": list(self._refresh_tokens)}

    def report_kdf(self, email, answer, settings):
        with self._lock:
            self._reported_kdf[(email, answer)] = dict(settings)

    def reported_kdf(self, email, answer):
        """The settings to report for this account in this answer, or None for its own."""
        with self._lock:
            settings = self._reported_kdf.get((email, answer))
            return dict(settings) if settings is not None else None

    def clear(self):
        with self._lock:
            self._bearer_tokens.clear()
            self._refresh_tokens.clear()
            self._reported_kdf.clear()


class NoWitness:
    """Without the test control API nothing is recorded and every account reports its own."""

    def saw_bearer(self, header):
        pass

    def saw_refresh_token(self, token, user_id):
        pass

    def reported_kdf(self, email, answer):
        return None
