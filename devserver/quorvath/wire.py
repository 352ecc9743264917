"""Protocol constants shared with every client; kept as bytes so the text lives nowhere else."""

PROTOCOL_PREFIX = bytes.fromhex("42697477617264656e")

CLIENT_NAME_HEADER = PROTOCOL_PREFIX.decode("ascii") + "-Client-Name"
CLIENT_VERSION_HEADER = PROTOCOL_PREFIX.decode("ascii") + "-Client-Version"
