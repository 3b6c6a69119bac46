#!/usr/bin/env python3
"""The desktop program on a real X server, driven from outside like a user.

Run inside xvfb-run and dbus-run-session (x_smoke.sh does both): starts
furrowline with the xcb platform and finds its windows, tabs, buttons and
fields on the desktop accessibility bus (AT-SPI) by role and accessible name.
It logs in, visits every tab and sub-tab, opens and closes each dialog, and
leaves with Exit; the program must end with status 0.

    x_smoke.py PROGRAM [--pictures DIR]

With --pictures it also writes a picture of every tab, sub-tab and dialog
into DIR (scripts/screenshots.sh).
"""
import argparse
import os
import subprocess
import sys
import time

import pyatspi

TIMEOUT = 20.0


class SmokeFailure(Exception):
    pass


def log(text):
    print("x_smoke: " + text, flush=True)


def wait_for(what, find, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the tree changes while it is walked
            found = None
        if found:
            return found
        time.sleep(0.1)
    raise SmokeFailure("gave up waiting for " + what)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def descendants(node, depth=0):
    """Every node under node, parents first."""
    if depth > 20:
        return
    try:
        children = [child for child in node if child is not None]
    except Exception:
        return
    for child in children:
        yield child
        yield from descendants(child, depth + 1)


def find(root, role, name=None):
    """The first showing node under root with that role (and name)."""
    for node in find_all(root, role):
        if name is None or node.name.replace("&", "") == name:
            return node
    return None


def find_all(root, role):
    found = []
    for node in descendants(root):
        try:
            if node.getRole() == role and showing(node):
                found.append(node)
        except Exception:
            continue
    return found


def windows(app):
    return [w for w in app if w is not None and showing(w)]


def window(app, role, name=None):
    for w in windows(app):
        if w.getRole() == role and (name is None or w.name == name):
            return w
    return None


def click(node):
    """A real mouse click on the middle of the node, on the X server: an
    action over the bus would wait for a modal window the click opens."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width <= 0 or box.height <= 0:
        raise SmokeFailure("%s %r has no place on the screen" % (node.getRoleName(), node.name))
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True)


def press(node):
    click(node)


def dump(node, depth=0, out=None):
    """The accessible tree under node, a node a line: what a failure shows."""
    out = [] if out is None else out
    try:
        out.append("  " * depth + "%s %r%s" % (node.getRoleName(), node.name,
                                                "" if showing(node) else " (hidden)"))
        for child in node:
            if child is not None and depth < 12:
                dump(child, depth + 1, out)
    except Exception:
        pass
    return out


def press_button(root, name):
    try:
        button = wait_for("the button " + name,
                          lambda: find(root, pyatspi.ROLE_PUSH_BUTTON, name), timeout=10)
    except SmokeFailure:
        print("\n".join(dump(root)), file=sys.stderr)
        raise
    press(button)


def type_into(field, text):
    field.queryEditableText().setTextContents(text)


class Walk:
    def __init__(self, program, pictures):
        self.pictures = pictures
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        self.process = subprocess.Popen([program], env=env)
        self.app = wait_for("furrowline on the accessibility bus",
                            lambda: application(self.process.pid), timeout=30)
        log("found the program: " + self.app.name)

    def picture(self, name):
        if not self.pictures:
            return
        time.sleep(0.6)  # let the window paint
        path = os.path.join(self.pictures, name + ".png")
        subprocess.run(["import", "-window", "root", path], check=True)
        log("picture " + path)

    def dialog(self, name=None):
        return wait_for("a dialog" + (" " + name if name else ""),
                        lambda: window(self.app, pyatspi.ROLE_DIALOG, name))

    def close_message(self, button="OK", picture=None):
        """Answers the message box shown: its button, or the key that gives
        that answer when the button is not on the bus."""
        box = wait_for("a message box", self.message_box)
        log("message: " + " / ".join(t.name for t in find_all(box, pyatspi.ROLE_LABEL) if t.name))
        if picture:
            self.picture(picture)
        node = find(box, pyatspi.ROLE_PUSH_BUTTON, button)
        if node:
            press(node)
        else:
            key = "Escape" if button in ("Cancel", "No") else "Return"
            subprocess.run(["xdotool", "key", key], check=True)
        wait_for("the message box to close", lambda: box not in windows(self.app))

    def named_window(self, name):
        for w in windows(self.app):
            if w.name == name:
                return w
        return None

    def message_box(self):
        for w in windows(self.app):
            if w.getRole() == pyatspi.ROLE_ALERT:
                return w
        return None

    def tab(self, name):
        """Brings the tab forward with its press action, as a click does."""
        node = wait_for("the tab " + name, lambda: find(self.main, pyatspi.ROLE_PAGE_TAB, name))
        press(node)
        # Qt's tabs do not tell the bus that they are selected: give the page
        # a moment to come forward.
        time.sleep(0.3)
        log("tab " + name)

    def close_dialog(self, dialog, button="Cancel"):
        press_button(dialog, button)
        wait_for("the dialog to close", lambda: dialog not in windows(self.app))

    def run(self):
        login = self.dialog()
        log("login window: " + login.name)
        self.picture("login")
        fields = find_all(login, pyatspi.ROLE_TEXT) + find_all(login, pyatspi.ROLE_PASSWORD_TEXT)
        if len(fields) < 2:
            raise SmokeFailure("the login window has no user name and password fields")
        type_into(fields[0], "Admin")
        type_into(fields[1], "Admin")
        press_button(login, "Login")
        # The first login makes the default administrator and says so.
        self.close_message(picture="default-administrator")

        self.main = wait_for("the main window",
                             lambda: self.named_window("Halvorn Irrigation"))
        log("main window")
        self.picture("home")

        self.tab("Scenarios")
        self.tab("Scenario list")
        self.picture("scenario-list")
        # The base scenario opens read-only after a notice; a scenario
        # without inherited ones opens for editing.
        press_button(self.main, "Edit scenario")
        self.close_message(picture="base-cannot-edit")
        editor = self.dialog("Scenario Editor")
        self.picture("scenario-editor-read-only")
        self.close_dialog(editor, "Close")
        leaf = wait_for("a scenario without inherited scenarios",
                        lambda: self.tree_item("Fresh-market vegetables"))
        click(leaf)
        press_button(self.main, "Edit scenario")
        editor = self.dialog()
        self.picture("scenario-editor")
        self.close_dialog(editor)

        self.tab("Scenario crop mixes")
        self.picture("crop-mixes")
        press_button(self.main, "Edit crop mix")
        editor = self.dialog("Specify Crop Mix")
        self.picture("crop-mix-editor")
        self.close_dialog(editor)

        self.tab("Results")
        self.picture("results-summary")
        self.tab("Detailed results")
        self.picture("results-detail")
        self.tab("Summary results")

        self.tab("Maps")
        self.picture("maps")
        self.tab("Irrigation Data")
        self.picture("irrigation-data")

        self.tab("Home")
        press_button(self.main, "Exit")
        status = self.process.wait(timeout=30)
        log("the program ended with status %d" % status)
        return status

    def tree_item(self, name):
        for role in (pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM):
            found = find(self.main, role, name)
            if found:
                return found
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--pictures")
    args = parser.parse_args()
    walk = Walk(args.program, args.pictures)
    try:
        status = walk.run()
    except Exception:
        for w in walk.app:
            if w is not None:
                print("\n".join(dump(w)[:60]), file=sys.stderr)
        if args.pictures:
            walk.picture("failure")
        walk.process.kill()
        walk.process.wait()
        raise
    return status


if __name__ == "__main__":
    sys.exit(main())
