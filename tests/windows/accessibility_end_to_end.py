#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real program through its accessibility tree, as an assistive
technology would: finds buttons by caption and labels by text, types a weight
and reads the dose under Greek regional settings."""
import os
import subprocess
import sys
import time

import pyatspi


def wait_for(find, what, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    raise AssertionError(f"not found: {what}")


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def descendant(root, role, name):
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.getRole() == role and a.name == name, True)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def press(accessible):
    accessible.queryAction().doAction(0)


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG="el_GR.UTF-8", LC_ALL="el_GR.UTF-8")
    program = subprocess.Popen([sys.argv[1]], env=env)
    try:
        app = wait_for(lambda: application("dosologia"), "the program on the accessibility bus")
        enter = wait_for(lambda: descendant(app, pyatspi.ROLE_PUSH_BUTTON, "Είσοδος"), "the Είσοδος button")
        press(enter)

        weight = wait_for(lambda: descendant(app, pyatspi.ROLE_TEXT, "Δώστε τα κιλά του παιδιού (με . όχι ,)"),
                          "the weight box, named by its label")
        weight.queryEditableText().setTextContents("10")
        press(descendant(app, pyatspi.ROLE_PUSH_BUTTON, "DEPON"))
        wait_for(lambda: descendant(app, pyatspi.ROLE_LABEL, "6,25"), "the dose 6,25")
        wait_for(lambda: descendant(app, pyatspi.ROLE_LABEL, "Μην δώσετε την επόμενη δόση αν δεν περάσουν 4 ώρες"),
                 "the four-hour message")

        press(descendant(app, pyatspi.ROLE_PUSH_BUTTON, "Augmentin"))
        wait_for(lambda: descendant(app, pyatspi.ROLE_LABEL, "2,67"), "the Augmentin dose 2,67")

        press(descendant(app, pyatspi.ROLE_PUSH_BUTTON, "Έξοδος"))
        program.wait(timeout=20)
        assert program.returncode == 0, f"the program ended with status {program.returncode}"
        print("driven through the accessibility tree: entered, computed, read the doses, ended")
        return 0
    finally:
        if program.poll() is None:
            program.kill()


if __name__ == "__main__":
    sys.exit(main())
