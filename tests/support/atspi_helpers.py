# SPDX-License-Identifier: GPL-3.0-or-later
"""What the scripts that drive the program through its accessibility tree
share: finding the program, finding a control by role and name, and polling
until something is there. Imported by tests/gui/*_end_to_end.py and, copied
beside it into the throwaway Debian root, by tests/packaging/package_install_check.py."""
import time

import pyatspi


def wait_for(find, what, seconds=60, interval=0.1):
    """Polls find() until it returns something true, and returns that;
    raises AssertionError naming `what` when `seconds` pass first."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(interval)
    raise AssertionError(f"not seen within {seconds} s: {what}")


def application(name):
    """The application of that name on the accessibility bus, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def descendant(root, role, name):
    """The first accessible below root with that role and name, or None."""
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.getRole() == role and a.name == name, True)


def showing(root, role, name):
    """As descendant(), but only if it is on the screen."""
    found = descendant(root, role, name)
    if found is not None and found.getState().contains(pyatspi.STATE_SHOWING):
        return found
    return None
