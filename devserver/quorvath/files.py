"""Where uploaded attachment and send files live on disk, beside the database.

Paths are built only from identifiers this server generated and looked up in its own
database, never from text a client sent.
"""

import os
import secrets
import shutil

from . import multipart
from .body import UPLOAD_LIMIT
from .errors import bad_request

MAX_FILE_SIZE = 500 * 1024 * 1024


class FileStore:
    def __init__(self, data_dir):
        self.root = os.path.join(data_dir, "files")
        self._incoming = os.path.join(self.root, "incoming")
        os.makedirs(self._incoming, exist_ok=True)

    def attachment_path(self, cipher_id, attachment_id):
        return os.path.join(self.root, "attachments", cipher_id, attachment_id)

    def send_path(self, send_id, file_id):
        return os.path.join(self.root, "sends", send_id, file_id)

    def receive(self, stream, content_type, expected_size):
        """Stream the `data` part of a multipart upload into a fresh file and give its path.

        The file must have exactly the size announced before the upload.
        """
        stream.check_declared(UPLOAD_LIMIT)
        path = os.path.join(self._incoming, secrets.token_hex(16))
        try:
            size, _ = multipart.save_file_part(stream, content_type, "data", path)
            if size != expected_size:
                raise bad_request("File received does not match expected file length.")
        except BaseException:
            self.discard(path)
            raise
        return path

    @staticmethod
    def keep(incoming_path, final_path):
        os.makedirs(os.path.dirname(final_path), exist_ok=True)
        os.replace(incoming_path, final_path)

    @staticmethod
    def discard(path):
        try:
            os.unlink(path)
        except FileNotFoundError:
            pass

    def remove_cipher_files(self, cipher_id):
        shutil.rmtree(os.path.join(self.root, "attachments", cipher_id), ignore_errors=True)

    def remove_send_files(self, send_id):
        shutil.rmtree(os.path.join(self.root, "sends", send_id), ignore_errors=True)

    def forget_everything(self):
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self._incoming, exist_ok=True)


def size_name(size):
    """A size for people, as the server words it: "512 Bytes", "1.5 KB", "2.25 MB"."""
    value, unit = float(size), "Bytes"
    for bigger in ("KB", "MB", "GB"):
        if value < 1024:
            break
        value, unit = value / 1024, bigger
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return f"{text} {unit}"
