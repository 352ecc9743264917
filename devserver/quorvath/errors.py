"""Failures a handler raises; the application turns each into the answer a real server sends."""

import json


def _json(payload):
    return json.dumps(payload).encode("utf-8")


class HttpError(Exception):
    """A failure with a ready answer: status, content type and body bytes."""

    content_type = "application/json; charset=utf-8"

    def __init__(self, status, body=b""):
        super().__init__(status)
        self.status = status
        self.body = body
        self.headers = {}


class ApiError(HttpError):
    """The error model of the /api endpoints.

    `validation` maps field names to lists of messages; a plain message still carries
    `errorModel` so that clients reading either place find it.
    """

    def __init__(self, status, message, validation=None):
        payload = {
            "message": "The model state is invalid." if validation else message,
            "validationErrors": validation,
            "errorModel": {"message": message, "object": "error"},
            "exceptionMessage": None,
            "exceptionStackTrace": None,
            "innerExceptionMessage": None,
            "object": "error",
        }
        super().__init__(status, _json(payload))
        self.message = message


def bad_request(message, field=None):
    """A 400 with one message; with `field` it is reported as that field's validation error."""
    return ApiError(400, message, {field: [message]} if field is not None else None)


def not_found():
    return ApiError(404, "Resource not found.")


class PlainTextError(HttpError):
    """Some failures come from the web host rather than the application and carry plain text."""

    content_type = "text/plain; charset=utf-8"

    def __init__(self, status, text):
        super().__init__(status, text.encode("utf-8"))


class Unauthorized(HttpError):
    """A missing, forged or expired bearer token: 401 with an empty body, as the host sends it."""

    def __init__(self, reason="invalid_token"):
        super().__init__(401, b"")
        self.headers["WWW-Authenticate"] = f'Bearer error="{reason}"'


class IdentityError(HttpError):
    """The OAuth error shape of the token endpoint: `error`, `error_description` and extras."""

    def __init__(self, error, description=None, status=400, message=None, extra=None):
        payload = {"error": error}
        if description is not None:
            payload["error_description"] = description
        if message is not None:
            payload["ErrorModel"] = {"Message": message, "Object": "error"}
        if extra:
            payload.update(extra)
        super().__init__(status, _json(payload))
