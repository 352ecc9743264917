#!/usr/bin/env python3
"""Checks that the core's folders include each other in one direction only.

The folders of core/ stand in this order, lowest first; a folder includes only itself and the
folders below it, never one above or beside it:

    crypto         encodings, primitives, keys; Bytes and the wiped SecureString
    platform       the seams to the outside (storage, secrets, HTTP, clipboard), carrying crypto's
                   memory types
    generators     passwords, passphrases, usernames, one-time codes, SSH keys, the word list and
                   the fingerprint phrase made from it
    api            the server client and the reading of its records
    sends          the send model, its encryption and links
    vault          the decrypted vault (which holds the sends) and its item operations
    organizations, transfer, health
                   features built on the vault, side by side
    accounts       the store and the account lifecycle, on top of everything

When two folders need the same type, it moves down to the lower one. Test code (*_test.cpp,
*_itest.cpp, *_itest_harness.h, *_test_*.h) and testsupport/ may include anything.

Usage: check_core_layers.py [CORE_DIR]; exits 1 naming each include that goes up or sideways.
"""
import pathlib
import re
import sys

LAYERS = [
    ["crypto"],
    ["platform"],
    ["generators"],
    ["api"],
    ["sends"],
    ["vault"],
    ["organizations", "transfer", "health"],
    ["accounts"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.MULTILINE)
TEST_FILE = re.compile(r"_(test|itest)(\.cpp|_[a-z_]+\.h)$")


def layer_of(folder):
    for index, folders in enumerate(LAYERS):
        if folder in folders:
            return index
    return None


def is_test_code(path):
    return TEST_FILE.search(path.name) is not None


def violations(core_dir):
    """Yields (file, include line, including folder, included folder) for each wrong include."""
    for path in sorted(core_dir.rglob("*")):
        if path.suffix not in (".h", ".cpp") or is_test_code(path):
            continue
        folder = path.relative_to(core_dir).parts[0]
        if folder == "testsupport":
            continue
        own = layer_of(folder)
        if own is None:
            yield path, "", folder, "(a folder missing from the order)"
            continue
        for match in INCLUDE.finditer(path.read_text(encoding="utf-8")):
            target = match.group(1)
            target_layer = layer_of(target)
            if target == folder or (target_layer is not None and target_layer < own):
                continue
            yield path, match.group(0).strip(), folder, target


def main():
    core_dir = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "core").resolve()
    failed = False
    for path, line, folder, target in violations(core_dir):
        failed = True
        print(f"{path.relative_to(core_dir.parent)}: {line or folder}: {folder}/ may not include {target}/")
    if failed:
        print("Order, lowest first: " + " < ".join("{" + ", ".join(layer) + "}" for layer in LAYERS))
        return 1
    print("core/ includes follow the folder order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
