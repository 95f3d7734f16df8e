#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the Orca screen reader with its debug log, then the program, and
types as a keyboard user would: 10, DEPON, Ξανά, 10, DEPON. Checks what Orca
speaks (each dose with its unit and message, the weight box after Ξανά) and
prints it. Needs its own X server and session bus (with_xvfb.sh,
dbus-run-session)."""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_helpers import application, descendant, wait_for  # noqa: E402


class DebugLog:
    """Orca's debug log, read as it is written: Orca buffers a log file but
    writes a terminal line by line, so it is given the far end of a pty."""

    def __init__(self, copy_path):
        self.lines = []
        self.copy = open(copy_path, "w", encoding="utf-8")
        self.master, self.slave = os.openpty()
        self.path = os.ttyname(self.slave)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *complete, pending = pending.split(b"\n")
            for raw in complete:
                line = raw.decode("utf-8", "replace").rstrip("\r")
                self.copy.write(line + "\n")
                self.lines.append(line)
            self.copy.flush()  # whole even if the test is stopped

    def spoken(self):
        return [line.split("SPEECH OUTPUT: ", 1)[1] for line in list(self.lines) if "SPEECH OUTPUT: " in line]


def start_orca(log, work, env, seconds=240):
    """Starts Orca once it is ready to speak. Orca refuses to start while any
    other Orca of this user runs, even on another display, so it is started
    again until it stays."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        orca = subprocess.Popen(["orca", "-u", os.path.join(work, "prefs"), f"--debug-file={log.path}"],
                                env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        while orca.poll() is None and time.monotonic() < deadline:
            if any("Screen reader on" in s for s in log.spoken()):
                return orca
            time.sleep(0.1)
        stop(orca)
        time.sleep(0.5)
    raise SystemExit(f"orca-speech: Orca did not start in {seconds} s")


def stop(process):
    if process is not None and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    work = tempfile.mkdtemp(prefix="orca-speech-")
    log = DebugLog(os.path.join(work, "orca-debug.out"))
    print(f"Orca's debug log: {log.copy.name} (removed if all goes well)", flush=True)
    env = dict(os.environ, XDG_RUNTIME_DIR=work)
    orca = program = None
    try:
        orca = start_orca(log, work, env)
        env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG="el_GR.UTF-8", LC_ALL="el_GR.UTF-8")
        program = subprocess.Popen([sys.argv[1]], env=env)

        def find(role, name):
            app = application("dosologia")
            return app and descendant(app, role, name)

        def heard(text, after):
            return lambda: any(text in s for s in log.spoken()[after:])

        def key(*keys):
            subprocess.run(["xdotool", "key", *keys], check=True)

        wait_for(lambda: find(pyatspi.ROLE_PUSH_BUTTON, "Είσοδος"), "the welcome window")
        mark = len(log.spoken())
        find(pyatspi.ROLE_PUSH_BUTTON, "Είσοδος").queryAction().doAction(0)
        for round_ in range(2):
            wait_for(heard("text", mark), "the weight box focused")
            subprocess.run(["xdotool", "type", "10"], check=True)
            key("shift+Tab")
            wait_for(heard("DEPON push button", mark), "DEPON focused")
            mark = len(log.spoken())
            key("space")
            wait_for(heard("notification", mark), "the dose spoken")
            if round_ == 0:
                key("Tab", "Tab", "Tab", "Tab")  # from DEPON, four stops of the layout's tab order on
                wait_for(heard("Ξανά push button", mark), "Ξανά focused")
                mark = len(log.spoken())
                key("space")  # the focus goes back to the weight
        find(pyatspi.ROLE_PUSH_BUTTON, "Έξοδος").queryAction().doAction(0)
        program.wait(timeout=20)
        log.copy.flush()
        speech = [line.split("{", 1)[0].strip() for line in log.spoken()]
        print("Orca spoke:")
        print("\n".join(speech))

        dose = "'notification Δόση φαρμάκου 6,25 c c. Μην δώσετε την επόμενη δόση αν δεν περάσουν 4 ώρες.'"
        assert speech.count(dose) == 2, "Orca did not speak the dose after each DEPON"
        after_again = speech[speech.index("'Ξανά push button.'"):]
        assert "'Δώστε τα κιλά του παιδιού (με . όχι ,) text.'" in after_again, "the weight box after Ξανά"
        assert program.returncode == 0, f"the program ended with status {program.returncode}"
        shutil.rmtree(work, ignore_errors=True)  # kept only when something failed
        return 0
    finally:
        stop(program)
        stop(orca)


if __name__ == "__main__":
    sys.exit(main())
