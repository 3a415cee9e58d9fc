"""Reads, through the accessibility bus, what the windows of the application named on the
command line show, and prints it as one line of JSON:

    {"applications": 1,                      running applications of that name
     "windows": [{"window": 0, "role": "frame", "name": "Lindenmere v1.10"}],
                                             their showing top-level windows
     "unreadable": 0,                        objects that vanished while they were read
     "entries": [{"window": 0, "role": "label", "name": "Your Name", "description": "",
                  "focused": false, "text": "..."}, ...]}

"entries" holds every showing object: its role, its name (a label's text, a button's
caption), its description and, for objects with text, its text (a text box's contents).

A reading with no windows is a true answer: no window of the program is showing. When the
bus cannot be read at all, the reader ends with a non-zero status and says why on its error
stream; it never prints an empty reading in place of one it could not make.

With --serve it stays up for a whole test and makes a fresh reading for each line on its
standard input.
"""

import json
import sys

import pyatspi

MAX_DEPTH = 40


def applications(name, reading):
    """Every running application of that name (a second copy of the program is one more)."""
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                found.append(app)
        except Exception:  # an application that ends while the desktop is read
            reading["unreadable"] += 1
    return found


def walk(node, window, reading, depth=0):
    if node is None:
        reading["unreadable"] += 1  # a child that went away between counting and reading
        return
    if depth > MAX_DEPTH:
        reading["unreadable"] += 1
        return
    try:
        states = node.getState()
        showing = states.contains(pyatspi.STATE_SHOWING)
        if not showing and depth > 0:
            return  # nothing inside a hidden object is shown either
        role = node.getRoleName()
        entry = {"window": window, "role": role, "name": node.name or "",
                 "description": node.description or "",
                 "focused": states.contains(pyatspi.STATE_FOCUSED)}
        try:
            text = node.queryText()
        except NotImplementedError:
            text = None  # the object has no text of its own
        if text is not None:
            entry["text"] = text.getText(0, -1)
        children = node.childCount
    except Exception:  # objects may vanish while they are read; say so, do not hide it
        reading["unreadable"] += 1
        return
    if showing:
        reading["entries"].append(entry)
        if depth == 0:
            reading["windows"].append({"window": window, "role": role, "name": entry["name"]})
    for i in range(children):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            reading["unreadable"] += 1
            continue
        walk(child, window, reading, depth + 1)


def read(name):
    reading = {"applications": 0, "windows": [], "unreadable": 0, "entries": []}
    apps = applications(name, reading)
    reading["applications"] = len(apps)
    window = 0
    for app in apps:
        try:
            count = app.childCount
        except Exception:  # the application ended after it was found
            reading["unreadable"] += 1
            continue
        for i in range(count):
            try:
                top = app.getChildAtIndex(i)
            except Exception:
                reading["unreadable"] += 1
                continue
            walk(top, window, reading)
            window += 1
    return json.dumps(reading)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: atspi_dump.py APPLICATION [--serve]")
    if len(sys.argv) > 2 and sys.argv[2] == "--serve":
        for _ in sys.stdin:
            print(read(sys.argv[1]), flush=True)
    else:
        print(read(sys.argv[1]))


if __name__ == "__main__":
    main()
