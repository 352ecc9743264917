#!/usr/bin/env python3
"""Counts where known secrets still sit in the memory of a process and all its descendants.

usage: scan_process_memory.py PID [PID...] < needles

Each line of standard input is LABEL<TAB>SECRET, so the secrets never appear on a command line;
a SECRET written hex:<digits> is raw bytes (a key), searched as they are.
Every readable private or shared mapping that a program can write to (heap, stacks, anonymous
memory, memfd and /dev/shm buffers the web view shares between its processes) is searched for
each secret as UTF-8 and as UTF-16LE (how the page's JavaScript engine may hold a string). Only
the pages /proc/PID/pagemap marks present (or swapped) are read: the JavaScript engine reserves
gigabytes it never touches.

Prints one JSON object:
  "secrets":   for each label, the total and the hits per process ("pid comm");
  "processes": for each process, whether it could be read, and whether a process of the same user
               without the tracing privilege may read its memory ("traceable"), which a hardened
               process refuses (null where the kernel's other rules decide first, see traceable).

Reading a process that turned tracing off needs the tracing privilege (root, or CAP_SYS_PTRACE);
without it such a process is reported as not readable, and its being untraceable is still checked.
"""
import errno
import json
import os
import re
import shutil
import struct
import subprocess
import sys

MAP_LINE = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S{4}) \S+ \S+ \S+\s*(.*)$")
PAGE = os.sysconf("SC_PAGE_SIZE")
CHUNK = 16 << 20
PAGEMAP_BATCH = 1 << 16  # pages per pagemap read
PRESENT_OR_SWAPPED = (1 << 63) | (1 << 62)
SHARED_BUFFERS = ("/memfd:", "/dev/shm/", "[heap]", "[stack", "[anon")
# Run as root, the probe drops the tracing privilege, as any other program of the user lacks it.
TRACE_PROBE = "import sys\ntry:\n open(f'/proc/{sys.argv[1]}/mem', 'rb').close()\nexcept OSError:\n sys.exit(1)\n"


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
    """(start, end, perms, path) of each mapping."""
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            match = MAP_LINE.match(line)
            if match:
                yield int(match[1], 16), int(match[2], 16), match[3], match[4]


def regions(pid):
    for start, end, perms, path in mappings(pid):
        if perms[0] != "r" or path in ("[vvar]", "[vsyscall]", "[vdso]"):
            continue
        # Read-only file mappings are program code and data from disk, never a runtime secret.
        if path and not path.startswith(SHARED_BUFFERS) and perms[1] != "w":
            continue
        yield start, end


def present_runs(pagemap, start, end):
    """The runs of pages in [start, end) that hold memory, as (start, end) byte ranges."""
    run_start = None
    page = start // PAGE
    last = end // PAGE
    while page < last:
        count = min(PAGEMAP_BATCH, last - page)
        pagemap.seek(page * 8)
        entries = pagemap.read(count * 8)
        if len(entries) < count * 8:
            break
        for index, (entry,) in enumerate(struct.iter_unpack("<Q", entries)):
            address = (page + index) * PAGE
            if entry & PRESENT_OR_SWAPPED:
                if run_start is None:
                    run_start = address
            elif run_start is not None:
                yield run_start, address
                run_start = None
        page += count
    if run_start is not None:
        yield run_start, last * PAGE


def chunks(memory, start, end, overlap):
    """The range in pieces that overlap by `overlap` bytes, so no match is cut in two; a piece
    that cannot be read (memory unmapped meanwhile) is skipped."""
    position = start
    while position < end:
        length = min(CHUNK, end - position)
        try:
            memory.seek(position)
            yield memory.read(length + (overlap if position + length < end else 0))
        except (OSError, ValueError, OverflowError):
            pass
        position += length


def open_memory(pid):
    """/proc/PID/mem, or that of one of its threads: the web process's main entry can refuse with
    ESRCH while its threads' entries work."""
    try:
        return open(f"/proc/{pid}/mem", "rb", buffering=0)
    except OSError as error:
        if error.errno != errno.ESRCH:
            raise
        for tid in sorted(os.listdir(f"/proc/{pid}/task")):
            try:
                return open(f"/proc/{pid}/task/{tid}/mem", "rb", buffering=0)
            except OSError:
                continue
        raise


def scan(pid, patterns):
    hits = {label: 0 for label in patterns}
    overlap = max((len(encoded) for encodings in patterns.values() for encoded in encodings), default=1) - 1
    with open_memory(pid) as memory, open(f"/proc/{pid}/pagemap", "rb", buffering=0) as pagemap:
        for start, end in regions(pid):
            for run_start, run_end in present_runs(pagemap, start, end):
                for data in chunks(memory, run_start, run_end, overlap):
                    for label, encodings in patterns.items():
                        hits[label] += sum(data.count(encoded) for encoded in encodings)
    return hits


CAP_SYS_PTRACE = 19


def permitted_capabilities(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("CapPrm:"):
                return int(line.split()[1], 16)
    return 0


def traceable(pid):
    """Whether a process of the same user without the tracing privilege could read its memory;
    None when that cannot be told: the kernel also refuses any reader whose capabilities are not a
    superset of the target's, so a root process holding every capability hides the answer."""
    command = [sys.executable, "-c", TRACE_PROBE, str(pid)]
    if os.geteuid() == 0:
        setpriv = shutil.which("setpriv")
        if setpriv is None or permitted_capabilities(pid) & (1 << CAP_SYS_PTRACE):
            return None
        command = [setpriv, "--bounding-set=-sys_ptrace", "--inh-caps=-all", *command]
    return subprocess.run(command, check=False).returncode == 0


def program_name(pid):
    """The program's file name; the kernel's own name of a process is cut at 15 characters."""
    with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
        program = cmdline.read().split(b"\0")[0].decode(errors="replace")
    if program:
        return os.path.basename(program)
    with open(f"/proc/{pid}/comm") as comm:
        return comm.read().strip()


def main():
    roots = [int(arg) for arg in sys.argv[1:]]
    if not roots:
        sys.exit(__doc__)
    patterns = {}
    for line in sys.stdin.read().splitlines():
        label, _, secret = line.partition("\t")
        if secret.startswith("hex:"):
            patterns[label] = (bytes.fromhex(secret[4:]),)
        elif secret:
            patterns[label] = (secret.encode("utf-8"), secret.encode("utf-16-le"))
    secrets = {label: {"total": 0, "processes": {}} for label in patterns}
    processes = []
    for pid in descendants(roots):
        try:
            name = f"{pid} {program_name(pid)}"
        except OSError:
            continue  # ended meanwhile
        entry = {"process": name, "readable": True, "traceable": traceable(pid)}
        try:
            hits = scan(pid, patterns)
        except OSError as error:
            entry["readable"] = False
            entry["error"] = str(error)
            hits = {}
        processes.append(entry)
        for label, count in hits.items():
            if count:
                secrets[label]["processes"][name] = count
                secrets[label]["total"] += count
    json.dump({"secrets": secrets, "processes": processes}, sys.stdout, indent=2)
    print()


if __name__ == "__main__":
    main()
