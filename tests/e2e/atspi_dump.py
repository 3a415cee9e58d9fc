"""Prints, as JSON, what the program's windows show through the accessibility bus: for every
showing object of the application named on the command line, its role, its name (a label's
text, a button's caption) and its text (a text box's contents)."""

import json
import sys
import time

import pyatspi


def applications(name, timeout=15.0):
    """Every running application of that name (a second copy of the program is one more)."""
    deadline = time.monotonic() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        found = [app for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount))
                 if app is not None and app.name == name]
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.2)


def walk(node, window, out, depth=0):
    if node is None or depth > 40:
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
            entry["text"] = text.getText(0, -1)
        except NotImplementedError:
            pass
        if showing:
            out.append(entry)
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), window, out, depth + 1)
    except Exception:  # objects may vanish while they are read
        return


def dump(name):
    out = []
    for app in applications(name):
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None:
                walk(window, i, out)
    return json.dumps(out)


def main():
    if len(sys.argv) > 2 and sys.argv[2] == "--serve":
        # One reader for a whole test: each line on standard input asks for a fresh dump.
        for _ in sys.stdin:
            print(dump(sys.argv[1]), flush=True)
    else:
        print(dump(sys.argv[1]))


if __name__ == "__main__":
    main()
