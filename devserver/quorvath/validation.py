"""Typed reading of JSON request bodies; every problem becomes a 400 that names the field."""

import base64
import binascii
import re

from .errors import ApiError

# Number of `|`-separated base64 parts of each encrypted-string type.
_ENC_STRING_PARTS = {0: 2, 1: 3, 2: 3, 3: 1, 4: 1, 5: 2, 6: 2}
_BASE64 = re.compile(r"^[A-Za-z0-9+/]*={0,2}$")


def invalid(field, message):
    return ApiError(400, message, {field: [message]})


def is_enc_string(text):
    """True for the text form `<type>.<b64>|<b64>...` (a missing type means type 0)."""
    head, dot, rest = text.partition(".")
    if dot and head.isdigit():
        enc_type, parts = int(head), rest.split("|")
    else:
        enc_type, parts = 0, text.split("|")
    if _ENC_STRING_PARTS.get(enc_type) != len(parts):
        return False
    for part in parts:
        if not part or len(part) % 4 or not _BASE64.match(part):
            return False
        try:
            base64.b64decode(part, validate=True)
        except binascii.Error:
            return False
    return True


def _pascal(key):
    return key[:1].upper() + key[1:]


class Body:
    """A JSON object from a request, read field by field."""

    def __init__(self, value, path=""):
        if not isinstance(value, dict):
            name = path or "body"
            raise invalid(path, f"The {name} must be a JSON object.")
        self.value = value
        self.path = path

    def field(self, key):
        name = _pascal(key)
        return f"{self.path}.{name}" if self.path else name

    def has(self, key):
        return self.value.get(key) is not None

    def raw(self, key):
        return self.value.get(key)

    def _present(self, key, required):
        value = self.value.get(key)
        if value is None and required:
            raise invalid(self.field(key), f"The {self.field(key)} field is required.")
        return value

    def str(self, key, required=False, max_length=None, encrypted=False, allow_empty=False):
        value = self._present(key, required)
        if value is None:
            return None
        field = self.field(key)
        if not isinstance(value, str):
            raise invalid(field, f"The field {field} must be a string.")
        if value == "":
            if required and not allow_empty:
                raise invalid(field, f"The {field} field is required.")
            return None if encrypted else value
        if encrypted and not is_enc_string(value):
            raise invalid(field, f"{field} is not a valid encrypted string.")
        if max_length is not None and len(value) > max_length:
            kind = "encrypted value" if encrypted else "value"
            raise invalid(field, f"The field {field} exceeds the maximum {kind} length of "
                                 f"{max_length} characters.")
        return value

    def int(self, key, required=False, minimum=None, maximum=None):
        value = self._present(key, required)
        if value is None:
            return None
        field = self.field(key)
        if isinstance(value, bool) or not isinstance(value, int):
            raise invalid(field, f"The field {field} must be an integer.")
        if (minimum is not None and value < minimum) or (maximum is not None and value > maximum):
            raise invalid(field, f"The field {field} must be between {minimum} and {maximum}.")
        return value

    def bool(self, key, default=False):
        value = self.value.get(key)
        if value is None:
            return default
        if not isinstance(value, bool):
            raise invalid(self.field(key), f"The field {self.field(key)} must be true or false.")
        return value

    def list(self, key, required=False):
        value = self._present(key, required)
        if value is None:
            return []
        if not isinstance(value, list):
            raise invalid(self.field(key), f"The field {self.field(key)} must be a list.")
        return value

    def obj(self, key, required=False):
        value = self._present(key, required)
        if value is None:
            return None
        return Body(value, self.field(key))

    def objects(self, key, required=False):
        """A list of JSON objects, each as a Body named with its index."""
        return [Body(item, f"{self.field(key)}[{i}]") for i, item in enumerate(self.list(key, required))]

    def ids(self, key, required=False):
        """A list of identifier texts, each once, in the order given."""
        values = self.list(key, required)
        if not all(isinstance(v, str) and v for v in values):
            raise invalid(self.field(key), f"The field {self.field(key)} must be a list of ids.")
        return list(dict.fromkeys(values))
