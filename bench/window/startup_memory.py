#!/usr/bin/env python3
"""Cold start to first screen drawn, and memory at that screen, for zandrel beside a bare
web-view window showing a blank page (the floor). Runs each several times, alternating, inside
one virtual display and D-Bus session; prints medians and the ratios.

    scripts/desktop_session.sh \
        bench/window/startup_memory.py --zandrel build-bench/host/zandrel \
        --blank build-bench/bench/window/blank_window [--runs 7] \
        [--zandrel-arg=--data-dir --zandrel-arg=DIR] [--blank-arg=--webkit-defaults] \
        [--zandrel-env=NAME=VALUE]

With a data directory holding a signed-in account, zandrel's first screen is the lock screen;
bench/window/lock_screen_startup.sh makes one and runs this script on it.
The blank window is drawn without GPU compositing, as zandrel is; --blank-arg=--webkit-defaults
compares against WebKit's default settings instead. --zandrel-env sets a variable for zandrel
alone, to time one part of its start-up apart (WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1, say).

PSS splits shared pages among every process mapping them, so other web views running on the
machine (tests, a browser) lower both figures: measure on an otherwise idle machine.

Memory is PSS summed over the app and every process it started (web and network processes),
read from /proc/<pid>/smaps_rollup after the page has settled. Reading the app's own entry needs
the same privileges as ptrace, since zandrel makes itself non-dumpable: run as root.
"""
import argparse
import os
import selectors
import signal
import statistics
import subprocess
import time
from pathlib import Path

READY_TEXT = b"first screen drawn"


def descendants(root):
    children = {}
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(stat.parent.name))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def pss_mib(pid):
    try:
        for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
            if line.startswith("Pss:"):
                return int(line.split()[1]) / 1024
    except OSError:
        pass
    return 0.0


def measure(command, settle, timeout, extra_env):
    env = dict(os.environ, G_MESSAGES_DEBUG="zandrel", **extra_env)
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    selector = selectors.DefaultSelector()
    selector.register(process.stdout, selectors.EVENT_READ)
    seen = b""
    ready_after = None
    try:
        while ready_after is None:
            remaining = timeout - (time.monotonic() - started)
            if remaining <= 0 or not selector.select(remaining):
                raise RuntimeError(f"{command[0]} drew no first screen within {timeout} s")
            chunk = os.read(process.stdout.fileno(), 65536)
            if not chunk:
                raise RuntimeError(f"{command[0]} ended early: {seen.decode(errors='replace')}")
            seen += chunk
            if READY_TEXT in seen:
                ready_after = time.monotonic() - started
        time.sleep(settle)
        processes = descendants(process.pid)
        memory = sum(pss_mib(pid) for pid in processes)
        return ready_after, memory, len(processes)
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zandrel", required=True)
    parser.add_argument("--blank", required=True)
    parser.add_argument("--zandrel-arg", action="append", default=[],
                        help="one more argument for zandrel (repeat it); write it as --zandrel-arg=VALUE")
    parser.add_argument("--blank-arg", action="append", default=[],
                        help="one more argument for the blank window, e.g. --blank-arg=--webkit-defaults")
    parser.add_argument("--zandrel-env", action="append", default=[], metavar="NAME=VALUE",
                        help="one more environment variable for zandrel alone (repeat it)")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--settle", type=float, default=1.5, help="seconds after the first screen before memory")
    parser.add_argument("--timeout", type=float, default=30)
    args = parser.parse_args()

    zandrel_env = dict(setting.split("=", 1) for setting in args.zandrel_env)
    subjects = {"blank window": ([args.blank, *args.blank_arg], {}),
                "zandrel": ([args.zandrel, *args.zandrel_arg], zandrel_env)}
    results = {name: {"start": [], "memory": [], "processes": []} for name in subjects}
    # One unmeasured start each warms the disk cache, so every measured run is the same kind of start.
    for command, env in subjects.values():
        measure(command, 0, args.timeout, env)
    for _ in range(args.runs):
        for name, (command, env) in subjects.items():
            start, memory, processes = measure(command, args.settle, args.timeout, env)
            results[name]["start"].append(start)
            results[name]["memory"].append(memory)
            results[name]["processes"].append(processes)

    print(f"median of {args.runs} runs")
    print(f"{'':14}{'first screen':>14}{'PSS':>12}{'processes':>11}")
    medians = {}
    for name, values in results.items():
        medians[name] = (statistics.median(values["start"]), statistics.median(values["memory"]))
        print(f"{name:14}{medians[name][0] * 1000:>11.0f} ms{medians[name][1]:>8.1f} MiB"
              f"{statistics.median(values['processes']):>11.0f}")
    floor_start, floor_memory = medians["blank window"]
    app_start, app_memory = medians["zandrel"]
    print(f"zandrel / blank: start {app_start / floor_start:.2f}x, memory {app_memory - floor_memory:+.1f} MiB")


if __name__ == "__main__":
    main()
