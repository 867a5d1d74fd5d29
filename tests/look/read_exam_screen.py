#!/usr/bin/python3
"""Reads a running Quorvane from outside, through the desktop's accessibility bus, as a screen
reader does: it starts exam 1 with the actions a screen reader offers, then reads the names,
roles, states and values of the exam screen's controls and hears what the program announces.

    read_exam_screen.py PID
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PID = int(sys.argv[1])
problems = []


def fail(message):
    print("FAIL: " + message)
    try:
        for window in (application() or []):
            if window is not None:
                print("  window: %s %r, showing: %s" % (window.getRoleName(), window.name,
                                                       window.getState().contains(pyatspi.STATE_SHOWING)))
    except GLib.Error:
        pass
    sys.exit(1)


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message)
    if not condition:
        problems.append(message)


def application():
    try:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == PID:
                return app
    except GLib.Error:
        pass  # an application that is still registering, or leaving
    return None


def descendants(node):
    # Objects come and go while they are read (a prompt closing): those are passed by.
    try:
        children = [child for child in node if child is not None]
    except GLib.Error:
        return
    for child in children:
        yield child
        yield from descendants(child)


def find(role, name, within=None, showing=True):
    """The first (showing) object of this role and name in the program, or None."""
    root = within or application()
    if root is None:
        return None
    for node in descendants(root):
        try:
            if node.getRole() == role and node.name == name and \
                    (not showing or node.getState().contains(pyatspi.STATE_SHOWING)):
                return node
        except GLib.Error:
            continue  # went while it was being read
    return None


def wait_for(what, role, name, within=None, seconds=30, showing=True):
    # The program runs on its own; its windows take a moment to reach the bus.
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find(role, name, within, showing)
        if found is not None:
            return found
        time.sleep(0.2)
    fail(what + " did not appear on the bus")


def press(node, background=False):
    """The action a screen reader offers for pressing; a press that opens a modal prompt only
    returns once the prompt is closed, so that one is made from a process of its own."""
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    index = next((i for i, n in enumerate(names) if n in ("press", "click", "activate", "toggle")), None)
    if index is None:
        fail("%s offers no press action (it offers %s)" % (node.name, names))
    if not background:
        action.doAction(index)
        return None
    script = ("import pyatspi,sys\n"
              "for app in pyatspi.Registry.getDesktop(0):\n"
              "    if app is not None and app.get_process_id() == %d:\n"
              "        for n in pyatspi.utils.findAllDescendants(app, lambda x: x.name == %r and x.getRole() == %d):\n"
              "            n.queryAction().doAction(%d); sys.exit(0)\n") % (PID, node.name, int(node.getRole()), index)
    return subprocess.Popen([sys.executable, "-c", script])


heard = []


def on_event(event):
    try:
        if event.source.getRole() == pyatspi.ROLE_ALERT and event.detail1 == 1:
            heard.append(event.source.name)
    except GLib.Error:
        pass


def listen(seconds, until):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end and not until():
        while context.iteration(False):
            pass
        time.sleep(0.05)


# The program reaches the bus.
end = time.monotonic() + 30
while application() is None:
    if time.monotonic() > end:
        fail("the program never registered with the accessibility bus")
    time.sleep(0.2)
print("ok   the program is on the bus as %r" % application().name)

# Exam 1, as a candidate with a screen reader starts it.
# A menu's items are on the bus while the menu is closed, but not showing.
pending = press(wait_for("the Exam menu's first item", pyatspi.ROLE_MENU_ITEM, "ORVEX Exam #1", showing=False),
                background=True)
prompt_ok = wait_for("the name prompt's OK", pyatspi.ROLE_PUSH_BUTTON, "OK")
press(prompt_ok)
pending.wait(timeout=30)
press(wait_for("the splash's Next", pyatspi.ROLE_PUSH_BUTTON, "Next >>"))
dialog = wait_for("the instructions dialog", pyatspi.ROLE_DIALOG, "Please Note...") \
    if find(pyatspi.ROLE_DIALOG, "Please Note...") else None
ok = None
end = time.monotonic() + 30
while ok is None and time.monotonic() < end:
    # The dialog's OK, not the prompt's, which is gone.
    for node in descendants(application()):
        try:
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "OK" and \
                    node.getState().contains(pyatspi.STATE_SHOWING):
                ok = node
        except GLib.Error:
            pass
    time.sleep(0.2)
if ok is None:
    fail("the instructions dialog's OK did not appear")
press(ok)
exam = wait_for("the exam screen", pyatspi.ROLE_FRAME, "Exam #1", showing=True)
print("ok   the exam screen is on the bus")

# What the screen reader finds on it.
for k in range(1, 5):
    box = find(pyatspi.ROLE_CHECK_BOX, "Answer %d" % k, exam)
    check(box is not None, "a check box named 'Answer %d'" % k)
    if box is not None:
        states = box.getState()
        check(states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_ENABLED),
              "'Answer %d' can take the focus" % k)
        check(bool(box.description), "'Answer %d' is described by its answer's text (%r)" % (k, box.description))
question = find(pyatspi.ROLE_TEXT, "Question", exam)
check(question is not None, "a text named 'Question'")
if question is not None:
    text = question.queryText().getText(0, -1)
    check(bool(text.strip()), "the question's text is readable (%r)" % text[:40])
    check(not question.getState().contains(pyatspi.STATE_EDITABLE), "the question cannot be edited")
number = find(pyatspi.ROLE_LABEL, "Question number", exam)
check(number is not None and number.description == "1", "'Question number' reads 1")
clock = find(pyatspi.ROLE_LABEL, "Time left", exam)
check(clock is not None and re.fullmatch(r"\d\d:\d\d:\d\d|ClockDisplay", clock.description or "") is not None,
      "'Time left' reads the countdown (%r)" % (clock.description if clock else None))
# Shown only on a question with an exhibit.
check(find(pyatspi.ROLE_PUSH_BUTTON, "Exhibit", exam, showing=False) is not None, "a button named 'Exhibit'")
for caption in ("Next Question", "Previous Question", "End Exam", "Show Answer Now!", "Pause Timer"):
    check(find(pyatspi.ROLE_PUSH_BUTTON, caption, exam) is not None, "a button named %r" % caption)

# What it hears: Next, pressed from the bus, announces the new number; so does the pause.
pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing")
press(find(pyatspi.ROLE_PUSH_BUTTON, "Next Question", exam))
listen(10, lambda: "Question 2" in heard)
check("Question 2" in heard, "Next is announced as 'Question 2' (heard %r)" % heard)
number = find(pyatspi.ROLE_LABEL, "Question number", exam)
check(number is not None and number.description == "2", "'Question number' now reads 2")
press(find(pyatspi.ROLE_PUSH_BUTTON, "Pause Timer", exam))
listen(10, lambda: "The countdown is paused." in heard)
check("The countdown is paused." in heard, "the pause is announced (heard %r)" % heard)
check(find(pyatspi.ROLE_PUSH_BUTTON, "Restart Timer", exam) is not None, "the pause button now reads 'Restart Timer'")
pyatspi.Registry.deregisterEventListener(on_event, "object:state-changed:showing")

if problems:
    print("%d problem(s)" % len(problems))
    sys.exit(1)
print("the exam screen reads as it should")
