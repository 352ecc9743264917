#!/usr/bin/env python3
"""Lock and unlock of the real window, timed up to the screen drawn: Ctrl+L to the lock screen on
the window, Enter in the lock screen's password field to the vault on the window. Keys go in
through the X server (xdotool) as a user types them, and "drawn" is read back from the X server
(window_frames.py), so the page's new web process, its page load and its first frame all count.

    scripts/desktop_session.sh bench/window/lock_swap.py --zandrel build-bench/host/zandrel \
        --password PW --zandrel-arg=--data-dir --zandrel-arg=DIR [--cycles 10] [--driven]

The data directory must hold a signed-in account, so the window starts at the lock screen;
bench/window/lock_swap.sh makes one and runs this script on it, once undriven and once driven.
Undriven, every lock moves the page to a new web process, as for a user. --driven starts the
window through WebKitWebDriver and keeps the session open: WebKit then keeps the page in its
process, which is the lock and unlock without a new process to compare with. Also prints the
PSS of every process of the app with the vault open and at the lock screen, and the host's own
figure for the lock (G_MESSAGES_DEBUG=zandrel). PSS of the window's process needs the
privileges of ptrace (it makes itself non-dumpable): run as root.
"""
import argparse
import json
import os
import re
import signal
import socket
import statistics
import subprocess
import threading
import time
import urllib.request
from pathlib import Path

from startup_memory import descendants, pss_mib
from window_frames import WindowFrames

SETTLE_S = 3.0
HOST_LOCK_FIGURE = re.compile(rb"lock screen drawn by a new page process (\d+) ms")


class HostLog:
    """The window's debug output, read on a thread of its own."""

    def __init__(self, stream):
        self._lines, self._lock = [], threading.Lock()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in iter(stream.readline, b""):
            with self._lock:
                self._lines.append(line)

    def wait_for(self, text, timeout=30.0, after=0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self._lock:
                for index in range(after, len(self._lines)):
                    if text in self._lines[index]:
                        return index
            time.sleep(0.01)
        raise RuntimeError(f"the window never logged {text!r}")

    def count(self):
        with self._lock:
            return len(self._lines)

    def lock_figures(self, since):
        with self._lock:
            return [int(m.group(1)) for line in self._lines[since:] if (m := HOST_LOCK_FIGURE.search(line))]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_undriven(command, env):
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    return process, process.pid, lambda: None


def start_driven(command, env):
    """WebKitWebDriver starts the window; its session stays open until the end."""
    port = free_port()
    driver = subprocess.Popen(["WebKitWebDriver", f"--port={port}"], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, env=env)
    url = f"http://127.0.0.1:{port}/session"
    capabilities = {"capabilities": {"alwaysMatch": {
        "browserName": "Zandrel",
        "webkitgtk:browserOptions": {"binary": command[0], "args": ["--automation", *command[1:]]}}}}
    for _ in range(200):
        try:
            request = urllib.request.Request(url, json.dumps(capabilities).encode(),
                                             {"Content-Type": "application/json"})
            session = json.load(urllib.request.urlopen(request, timeout=30))["value"]["sessionId"]
            break
        except OSError:
            time.sleep(0.05)
    else:
        raise RuntimeError("WebKitWebDriver did not answer")
    window = next(pid for pid in descendants(driver.pid) if Path(f"/proc/{pid}/comm").read_text().strip() == "zandrel")

    def end():
        try:
            urllib.request.urlopen(urllib.request.Request(f"{url}/{session}", method="DELETE"), timeout=10)
        except OSError:
            pass

    return driver, window, end


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def app_pss(root):
    return sum(pss_mib(pid) for pid in descendants(root))


def web_processes(root):
    """The app's web processes, oldest first."""
    found = []
    for pid in descendants(root):
        try:
            if not Path(f"/proc/{pid}/comm").read_text().startswith("WebKitWebProces"):
                continue
            started = int(Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[19])
        except OSError:
            continue
        found.append((started, pid))
    return [pid for _, pid in sorted(found)]


def timed(frames, *keys):
    before = frames.checksum()
    started = time.monotonic()
    xdotool("key", *keys)
    drawn, _ = frames.until_settled(started, before=before)
    return drawn * 1000


def run(args, driven):
    env = dict(os.environ, G_MESSAGES_DEBUG="zandrel")
    command = [args.zandrel, *args.zandrel_arg]
    process, window_pid, end_session = (start_driven if driven else start_undriven)(command, env)
    log = HostLog(process.stdout)
    results = {"unlock": [], "lock": [], "host_lock": [], "open_pss": [], "locked_pss": [], "spare_pss": [],
               "web_processes": [], "window_open": [], "window_locked": []}
    try:
        log.wait_for(b"first screen drawn")
        window = int(xdotool("search", "--sync", "--onlyvisible", "--pid", str(window_pid), "--name", "^Zandrel$").split()[0])
        xdotool("windowfocus", "--sync", str(window))
        time.sleep(SETTLE_S)
        results["start_pss"] = app_pss(window_pid)
        results["window_start"] = pss_mib(window_pid)
        frames = WindowFrames(window)
        for _ in range(args.cycles):
            xdotool("type", "--delay", "1", args.password)
            time.sleep(0.3)
            results["unlock"].append(timed(frames, "Return"))
            time.sleep(SETTLE_S)
            results["open_pss"].append(app_pss(window_pid))
            results["window_open"].append(pss_mib(window_pid))
            # Undriven, the youngest web process with the vault open is the spare for the next lock.
            pages = web_processes(window_pid)
            if len(pages) > 1:
                results["spare_pss"].append(pss_mib(pages[-1]))
            since = log.count()
            results["lock"].append(timed(frames, "ctrl+l"))
            time.sleep(SETTLE_S)
            results["locked_pss"].append(app_pss(window_pid))
            results["window_locked"].append(pss_mib(window_pid))
            results["web_processes"].append(len(web_processes(window_pid)))
            results["host_lock"].extend(log.lock_figures(since))
    finally:
        end_session()
        for pid in [window_pid, process.pid]:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        process.wait(10)
    return results


def spread(values):
    if not values:
        return "-"
    return f"{statistics.median(values):7.0f}  ({min(values):.0f}-{max(values):.0f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zandrel", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--zandrel-arg", action="append", default=[],
                        help="one more argument for zandrel (repeat it); write it as --zandrel-arg=VALUE")
    parser.add_argument("--cycles", type=int, default=10)
    parser.add_argument("--driven", action="store_true", help="keep a WebDriver session: no new web process")
    args = parser.parse_args()
    results = run(args, args.driven)
    print(f"{'driven: no new web process' if args.driven else 'undriven: a new web process at each lock'}, "
          f"{args.cycles} cycles; median (range)")
    print(f"  Ctrl+L -> lock screen drawn     {spread(results['lock'])} ms")
    if results["host_lock"]:
        print(f"    vault closed -> page ready    {spread(results['host_lock'])} ms (the host's figure)")
    print(f"  Enter -> vault drawn            {spread(results['unlock'])} ms")
    print(f"  PSS, vault open                 {spread(results['open_pss'])} MiB")
    print(f"  PSS, lock screen                {spread(results['locked_pss'])} MiB")
    opened, locked = results["open_pss"], results["window_locked"]
    print(f"  PSS, lock screen before the first unlock {results['start_pss']:.1f} MiB; vault open over it: "
          f"first {opened[0] - results['start_pss']:.1f}, median {statistics.median(opened) - results['start_pss']:.1f} MiB")
    print(f"  the window's own process: lock screen before the first unlock {results['window_start']:.1f} MiB, "
          f"open after the first unlock {results['window_open'][0]:.1f}, after the last {results['window_open'][-1]:.1f}; "
          f"locked after the first lock {locked[0]:.1f}, after the last {locked[-1]:.1f}")
    if results["spare_pss"]:
        print(f"  PSS of the youngest of several web processes, vault open (the spare) "
              f"{spread(results['spare_pss'])} MiB")
    print(f"  web processes at lock screen    {spread(results['web_processes'])}")


if __name__ == "__main__":
    main()
