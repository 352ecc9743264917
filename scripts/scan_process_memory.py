#!/usr/bin/env python3
"""Counts where known secrets still sit in the memory of a process and all its descendants.

usage: scan_process_memory.py PID [PID...] < needles

Each line of standard input is LABEL<TAB>SECRET, so the secrets never appear on a command line.
Every readable private or shared mapping that a program can write to (heap, stacks, anonymous
memory, memfd and /dev/shm buffers the web view shares between its processes) is searched for
each secret as UTF-8 and as UTF-16LE (how the page's JavaScript engine may hold a string). Prints
one JSON object: for each label, the total and the hits per process ("pid comm").

Reading another process's memory needs the right to trace it: run as root, or against a build whose
processes stay dumpable.
"""
import json
import os
import re
import sys

MAP_LINE = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S{4}) \S+ \S+ \S+\s*(.*)$")
CHUNK = 16 << 20
MAX_REGION = 2 << 30
SHARED_BUFFERS = ("/memfd:", "/dev/shm/", "[heap]", "[stack", "[anon")


def descendants(roots):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, pending = [], list(roots)
    while pending:
        pid = pending.pop()
        found.append(pid)
        pending.extend(children.get(pid, []))
    return found


def mappings(pid):
    """(start, end, perms, path, resident bytes) of each mapping, from /proc/PID/smaps."""
    current = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            match = MAP_LINE.match(line)
            if match:
                if current:
                    yield current
                current = [int(match[1], 16), int(match[2], 16), match[3], match[4], 0]
            elif line.startswith("Rss:") and current:
                current[4] = int(line.split()[1]) * 1024
    if current:
        yield current


def regions(pid):
    for start, end, perms, path, resident in mappings(pid):
        if perms[0] != "r" or path in ("[vvar]", "[vsyscall]", "[vdso]"):
            continue
        # Read-only file mappings are program code and data from disk, never a runtime secret.
        if path and not path.startswith(SHARED_BUFFERS) and perms[1] != "w":
            continue
        # Memory never touched holds nothing; the JavaScript engine reserves gigabytes of it.
        if resident == 0:
            continue
        if end - start > MAX_REGION:
            print(f"process {pid}: skipped a reservation of {(end - start) >> 20} MiB", file=sys.stderr)
            continue
        yield start, end


def chunks(memory, start, end, overlap):
    """The region in pieces that overlap by `overlap` bytes, so no match is cut in two; a piece
    that cannot be read (a guard page, memory unmapped meanwhile) is skipped."""
    position = start
    while position < end:
        length = min(CHUNK, end - position)
        try:
            memory.seek(position)
            yield memory.read(length + (overlap if position + length < end else 0))
        except (OSError, ValueError, OverflowError):
            pass
        position += length


def scan(pid, patterns):
    hits = {label: 0 for label in patterns}
    overlap = max((len(encoded) for encodings in patterns.values() for encoded in encodings), default=1) - 1
    with open(f"/proc/{pid}/mem", "rb", buffering=0) as memory:
        for start, end in regions(pid):
            for data in chunks(memory, start, end, overlap):
                for label, encodings in patterns.items():
                    hits[label] += sum(data.count(encoded) for encoded in encodings)
    return hits


def main():
    roots = [int(arg) for arg in sys.argv[1:]]
    if not roots:
        sys.exit(__doc__)
    patterns = {}
    for line in sys.stdin.read().splitlines():
        label, _, secret = line.partition("\t")
        if secret:
            patterns[label] = (secret.encode("utf-8"), secret.encode("utf-16-le"))
    report = {label: {"total": 0, "processes": {}} for label in patterns}
    for pid in descendants(roots):
        try:
            with open(f"/proc/{pid}/comm") as comm:
                name = f"{pid} {comm.read().strip()}"
            hits = scan(pid, patterns)
        except OSError as error:
            print(f"cannot read process {pid}: {error}", file=sys.stderr)
            continue
        for label, count in hits.items():
            if count:
                report[label]["processes"][name] = count
                report[label]["total"] += count
    json.dump(report, sys.stdout, indent=2)
    print()


if __name__ == "__main__":
    main()
