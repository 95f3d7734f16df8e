#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real program through its accessibility tree as one long-lived
assistive-technology client would, under Greek regional settings: checks the
roles, names and relations a screen reader presents, that each dose arrives as
the shown notification a screen reader speaks, and that after "Ξανά" the
client's view of the dose is as empty as the screen."""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_helpers import application, descendant  # noqa: E402

WELCOME_TITLE = "Εφαρμογή υπολογισμού δόσεων φαρμάκων"
WEIGHT_LABEL = "Δώστε τα κιλά του παιδιού (με . όχι ,)"
FOUR_HOURS = "Μην δώσετε την επόμενη δόση αν δεν περάσουν 4 ώρες"
TWELVE_HOURS = "Μην δώσετε την επόμενη δόση αν δεν περάσουν 12 ώρες"

# Every showing change of a notification, as (shown, name at that moment).
notifications = []


def on_event(event):
    source = event.source
    if (event.type.startswith("object:state-changed:showing") and source is not None
            and source.get_role() == Atspi.Role.NOTIFICATION):
        notifications.append((bool(event.detail1), source.get_name()))


class Waiting:
    """What the scenario waits for: a condition, polled from the event loop."""

    def __init__(self, find, what, seconds=60):
        self.find, self.what, self.deadline = find, what, time.monotonic() + seconds


def wait_for(find, what, seconds=60):
    return Waiting(find, what, seconds)


def run(scenario):
    """Runs the scenario inside the AT-SPI event loop, as a screen reader
    runs: only there does the client keep the names it has read and rely on
    the program's change events to update them."""
    outcome = {}
    waiting = [None]

    def step(value=None):
        try:
            waiting[0] = scenario.send(value)
        except StopIteration as done:
            outcome["result"] = done.value
            Atspi.event_quit()
        except BaseException as error:  # reported after the loop ends
            outcome["error"] = error
            Atspi.event_quit()

    def poll():
        current = waiting[0]
        try:
            found = current.find()
        except Exception:  # an object not there yet
            found = None
        if found is not None and found is not False:
            step(found)
        elif time.monotonic() > current.deadline:
            what = current.what() if callable(current.what) else current.what
            outcome["error"] = AssertionError(f"not seen in time: {what}")
            Atspi.event_quit()
            return False
        return "error" not in outcome and "result" not in outcome

    step()
    if "error" not in outcome and "result" not in outcome:
        GLib.timeout_add(50, poll)
        Atspi.event_main()
    if "error" in outcome:
        raise outcome["error"]
    return outcome["result"]


def greek(text):
    return any("\u0370" <= c <= "\u03ff" for c in text)


def press(accessible):
    accessible.queryAction().doAction(0)


def announced(*parts):
    """Waits for the notification to be shown with exactly these parts, and
    forgets what was heard so far."""
    expected = ". ".join(parts)

    def heard():
        if (True, expected) not in notifications:
            return None
        notifications.clear()
        return expected

    return wait_for(heard, lambda: f"a shown notification {expected!r}; heard {notifications}")


def scenario(program):
    app = yield wait_for(lambda: application("dosologia"), "the program on the accessibility bus")
    welcome = yield wait_for(lambda: descendant(app, pyatspi.ROLE_FRAME, WELCOME_TITLE),
                             "the welcome window as a frame named by its title")
    pouring = pyatspi.findDescendant(welcome, lambda a: a is not None and a.getRole() == pyatspi.ROLE_IMAGE)
    assert pouring is not None and greek(pouring.description), "the welcome picture has no Greek description"
    press((yield wait_for(lambda: descendant(welcome, pyatspi.ROLE_PUSH_BUTTON, "Είσοδος"), "Είσοδος")))

    calculator = yield wait_for(lambda: descendant(app, pyatspi.ROLE_FRAME, "Form2"),
                                "the calculator as a frame named by its title")
    weight = yield wait_for(lambda: descendant(calculator, pyatspi.ROLE_TEXT, WEIGHT_LABEL),
                            "the weight box, named by its label")
    doctor = pyatspi.findDescendant(calculator, lambda a: a is not None and a.getRole() == pyatspi.ROLE_IMAGE)
    assert doctor is not None, "the doctor picture is not an image"
    assert greek(doctor.description), f"the doctor picture has no Greek description: {doctor.description!r}"

    # Reading order and relations: the heading, then the dose, then its unit.
    names = [child.name for child in calculator]
    heading = names.index("Δόση φαρμάκου")
    dose, unit, message = calculator[heading + 1], calculator[heading + 2], calculator[heading + 3]
    assert unit.name == "c c", names
    assert dose.getRole() == pyatspi.ROLE_LABEL and dose.name == "", (dose.getRoleName(), dose.name)
    assert message.getRole() == pyatspi.ROLE_LABEL and message.name == "", message.name
    labelled_by = sorted(relation.getTarget(i).name for relation in dose.getRelationSet()
                         if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                         for i in range(relation.getNTargets()))
    assert labelled_by == ["c c", "Δόση φαρμάκου"], labelled_by

    notice = pyatspi.findDescendant(calculator, lambda a: a is not None and a.getRole() == pyatspi.ROLE_NOTIFICATION)
    assert notice is not None and notice.name == "", "no empty notification in the calculator"

    def shows(dose_text, message_text):
        # The same client objects, kept all along, must read what the screen shows.
        return wait_for(lambda: dose.name == dose_text and message.name == message_text,
                        lambda: f"dose {dose_text!r} and message {message_text!r}; "
                                f"the client reads {dose.name!r} and {message.name!r}")

    depon = descendant(calculator, pyatspi.ROLE_PUSH_BUTTON, "DEPON")
    weight.queryEditableText().setTextContents("10")
    press(depon)
    yield announced("Δόση φαρμάκου 6,25 c c", FOUR_HOURS)
    yield shows("6,25", FOUR_HOURS)

    press(depon)  # the same dose is spoken again; the unchanged message is not
    yield announced("Δόση φαρμάκου 6,25 c c")

    press(descendant(calculator, pyatspi.ROLE_PUSH_BUTTON, "Ξανά"))
    yield wait_for(lambda: any(not shown for shown, _ in notifications),
                   lambda: f"the notification withdrawn; heard {notifications}")
    yield shows("", "")
    yield wait_for(lambda: notice.name == "" and not notice.getState().contains(pyatspi.STATE_SHOWING),
                   lambda: f"an empty, hidden notification; the client reads {notice.name!r}")
    notifications.clear()

    weight.queryEditableText().setTextContents("10")
    press(depon)
    yield announced("Δόση φαρμάκου 6,25 c c", FOUR_HOURS)
    yield shows("6,25", FOUR_HOURS)

    press(descendant(calculator, pyatspi.ROLE_PUSH_BUTTON, "Augmentin"))
    yield announced("Δόση φαρμάκου 2,67 c c", TWELVE_HOURS)
    yield shows("2,67", TWELVE_HOURS)

    press(descendant(calculator, pyatspi.ROLE_PUSH_BUTTON, "Έξοδος"))
    yield wait_for(lambda: program.poll() is not None, "the program ending after Έξοδος")
    assert program.returncode == 0, f"the program ended with status {program.returncode}"


def main():
    # A screen reader listens to name changes too; the program sends them only
    # to a client that listens, and the client's names follow them.
    listener = Atspi.EventListener.new(on_event)
    for event_type in ("object:state-changed:showing", "object:property-change:accessible-name"):
        listener.register(event_type)

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG="el_GR.UTF-8", LC_ALL="el_GR.UTF-8")
    program = subprocess.Popen([sys.argv[1]], env=env)
    try:
        run(scenario(program))
        print("one client heard each dose as a notification and never read a stale dose")
        return 0
    finally:
        if program.poll() is None:
            program.kill()


if __name__ == "__main__":
    sys.exit(main())
