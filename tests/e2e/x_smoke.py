#!/usr/bin/env python3
"""The desktop program on a real X server, driven from outside like a user.

Run inside xvfb-run and dbus-run-session (x_smoke.sh does both): starts
furrowline with the xcb platform and finds its windows, tabs, buttons and
fields on the desktop accessibility bus (AT-SPI) by role and accessible name.
It logs in, visits every tab and sub-tab, opens and closes each dialog
(checking on each that every showing button, tab, field and tick cell has
an accessible name),
calculates the out-of-date scenarios, exports the summary results to
EXPORT_FILE (a bare name lands in the export dialog's first folder, the
database's) and leaves with Exit; the walk fails unless the program ends
with status 0.

    x_smoke.py PROGRAM [--export EXPORT_FILE] [--pictures DIR]

With --pictures it also writes a picture of every tab, sub-tab and dialog
into DIR (scripts/screenshots.sh), each cut to the program's windows.
"""
import argparse
import os
import subprocess
import sys
import time

import pyatspi

# Generous: the suite runs this beside many other tests on a shared machine.
TIMEOUT = 60.0


class SmokeFailure(Exception):
    pass


# What the walk gives the default administrator instead of the settings' password.
NEW_PASSWORD = "green fields"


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


def plain(text):
    return (text or "").replace("&", "")


def descendants(node, depth=0):
    """Every showing node under node, parents first; hidden branches are
    left out (a hidden page holds nothing the user can reach)."""
    if depth > 25:
        return
    try:
        children = [child for child in node if child is not None]
    except Exception:
        return
    for child in children:
        if not showing(child):
            continue
        yield child
        yield from descendants(child, depth + 1)


def find_all(root, role, name=None):
    found = []
    for node in descendants(root):
        try:
            if node.getRole() == role and (name is None or plain(node.name) == name):
                found.append(node)
        except Exception:
            continue
    return found


def find(root, role, name=None):
    """The first showing node under root with that role (and name)."""
    found = find_all(root, role, name)
    return found[0] if found else None


def windows(app):
    return [w for w in app if w is not None and showing(w)]


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def click(node):
    """A real mouse click on the middle of the node, on the X server: an
    action over the bus would wait for a modal window the click opens."""
    x, y, width, height = extents(node)
    if width <= 0 or height <= 0:
        raise SmokeFailure("%s %r has no place on the screen" % (node.getRoleName(), node.name))
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2),
                    "click", "1"], check=True)


def dump(node, depth=0, out=None):
    """The accessible tree under node, a node a line: what a failure shows."""
    out = [] if out is None else out
    try:
        out.append("  " * depth + "%s %r%s" % (node.getRoleName(), node.name,
                                                "" if showing(node) else " (hidden)"))
        if showing(node) and depth < 14:
            for child in node:
                if child is not None:
                    dump(child, depth + 1, out)
    except Exception:
        pass
    return out


# The controls a screen reader must be able to name: buttons, tabs, fields
# and tick boxes, and the tick cells of the grids (found by their tick:
# checked, checkable, or "Ticked"/"Not ticked" in words).
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON: "button",
    pyatspi.ROLE_TOGGLE_BUTTON: "button",
    pyatspi.ROLE_PAGE_TAB: "tab",
    pyatspi.ROLE_TEXT: "field",
    pyatspi.ROLE_PASSWORD_TEXT: "field",
    pyatspi.ROLE_SPIN_BUTTON: "field",
    pyatspi.ROLE_CHECK_BOX: "tick box",
}


def is_tick_cell(node):
    if node.getRole() != pyatspi.ROLE_TABLE_CELL:
        return False
    state = node.getState()
    return (state.contains(pyatspi.STATE_CHECKED) or state.contains(pyatspi.STATE_CHECKABLE) or
            (node.description or "") in ("Ticked", "Not ticked"))


def unnamed_controls(root):
    """What under root a screen reader could only call by its role."""
    found = []
    for node in descendants(root):
        try:
            kind = NAMED_ROLES.get(node.getRole())
            if kind is None and is_tick_cell(node):
                kind = "tick cell"
            if kind and not plain(node.name).strip():
                found.append("%s (%s under %s %r)" % (kind, node.getRoleName(),
                                                      node.parent.getRoleName(),
                                                      node.parent.name))
        except Exception:
            continue
    return found


def press_button(root, name):
    try:
        button = wait_for("the button " + name,
                          lambda: find(root, pyatspi.ROLE_PUSH_BUTTON, name))
    except SmokeFailure:
        print("\n".join(dump(root)), file=sys.stderr)
        raise
    click(button)


def type_into(field, text):
    field.queryEditableText().setTextContents(text)


class Walk:
    def __init__(self, program, pictures, export):
        self.pictures = pictures
        self.export = export
        self.main = None
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        self.process = subprocess.Popen([program], env=env)
        self.app = wait_for("furrowline on the accessibility bus",
                            lambda: application(self.process.pid))
        log("found the program: " + self.app.name)

    # --- what is on the screen ------------------------------------------

    def picture(self, name):
        """The program's showing windows, cut from the screen together."""
        if not self.pictures:
            return
        time.sleep(0.8)  # let the windows paint
        boxes = []
        for w in windows(self.app):
            x, y, width, height = extents(w)
            if width > 1 and height > 1 and w.name != "":
                boxes.append((x, y, x + width, y + height))
        if not boxes:
            boxes = [extents(w) for w in windows(self.app)]
            boxes = [(x, y, x + wd, y + h) for x, y, wd, h in boxes]
        left = max(0, min(b[0] for b in boxes))
        top = max(0, min(b[1] for b in boxes))
        right = max(b[2] for b in boxes)
        bottom = max(b[3] for b in boxes)
        path = os.path.join(self.pictures, name + ".png")
        subprocess.run(["import", "-window", "root", "-crop",
                        "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage",
                        path], check=True)
        log("picture " + path)

    def window_named(self, name):
        for w in windows(self.app):
            if plain(w.name) == name:
                return w
        return None

    def dialog(self, name=None):
        """The dialog on the screen; every control it shows must have a name."""
        found = wait_for("the dialog " + (name or ""),
                         lambda: next((w for w in windows(self.app)
                                       if w.getRole() == pyatspi.ROLE_DIALOG and
                                       (name is None or plain(w.name) == name)), None))
        self.check_names(found, "the dialog " + (name or plain(found.name)))
        return found

    def message_box(self):
        for w in windows(self.app):
            if w.getRole() == pyatspi.ROLE_ALERT:
                return w
        return None

    def message_text(self, box):
        return " / ".join(plain(t.name) for t in find_all(box, pyatspi.ROLE_LABEL) if t.name)

    def answer_message(self, button="OK", expect=None, picture=None):
        """Answers the message box on the screen with its button; expect, if
        given, is a text the message must hold."""
        box = wait_for("a message box", self.message_box)
        self.check_names(box, "a message box")
        text = self.message_text(box)
        log("message: " + text.replace("\n", " | "))
        if expect and expect not in text:
            raise SmokeFailure("expected a message with %r, got %r" % (expect, text))
        if picture:
            self.picture(picture)
        press_button(box, button)
        wait_for("the message box to close", lambda: box not in windows(self.app))
        return text

    def settled(self):
        """No message box, dialog or progress window on the screen."""
        for w in windows(self.app):
            if w.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) or \
                    w.name.startswith("Progress"):
                return False
        return True

    def settle(self):
        wait_for("the program to be idle", self.settled)

    # --- tabs and dialogs ------------------------------------------------

    def check_names(self, root, where):
        """Every showing button, tab, field and tick cell under root has a
        name (the tree may still be filling: looked at until it holds)."""
        missing = []
        end = time.monotonic() + 5
        while time.monotonic() < end:
            missing = unnamed_controls(root)
            if not missing:
                return
            time.sleep(0.3)
        raise SmokeFailure("without a name on %s: %s" % (where, "; ".join(missing)))

    def tab(self, name, picture=None):
        """Clicks the tab and waits until its tab list has it forward (the
        tab list carries the current tab's name); every control it shows
        must have a name."""
        node = wait_for("the tab " + name, lambda: find(self.main, pyatspi.ROLE_PAGE_TAB, name))
        bar = node.parent
        click(node)
        wait_for("the tab %s to come forward" % name, lambda: plain(bar.name) == name)
        log("tab " + name)
        self.check_names(self.main, "the tab " + name)
        if picture:
            self.picture(picture)

    def close_dialog(self, dialog, button="Cancel"):
        press_button(dialog, button)
        wait_for("the dialog to close", lambda: dialog not in windows(self.app))

    def scenario_node(self, name):
        tree = wait_for("the scenario tree",
                        lambda: find(self.main, pyatspi.ROLE_TREE_TABLE) or
                        find(self.main, pyatspi.ROLE_TREE))
        for role in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_LIST_ITEM):
            found = find(tree, role, name)
            if found:
                return found
        return None

    def select_scenario(self, name):
        node = wait_for("the scenario " + name, lambda: self.scenario_node(name))
        click(node)
        wait_for("the scenario %s to be selected" % name,
                 lambda: self.scenario_node(name).getState().contains(pyatspi.STATE_SELECTED))

    # --- the walk ----------------------------------------------------------

    def run(self):
        login = self.dialog()
        log("login window")
        self.picture("login")
        fields = find_all(login, pyatspi.ROLE_TEXT) + find_all(login, pyatspi.ROLE_PASSWORD_TEXT)
        if len(fields) < 2:
            raise SmokeFailure("the login window has no user name and password fields")
        type_into(fields[0], "Admin")
        type_into(fields[1], "Admin")
        press_button(login, "Login")
        # The first login makes the default administrator and says so.
        self.answer_message(expect="default account", picture="first-login")
        # Its password is the settings' default: the login asks for a new one.
        wait_for("the new password form", lambda: find(login, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        fields = find_all(login, pyatspi.ROLE_TEXT) + find_all(login, pyatspi.ROLE_PASSWORD_TEXT)
        if len(fields) != 2:
            raise SmokeFailure("the new password form has %d password fields" % len(fields))
        for field in fields:
            type_into(field, NEW_PASSWORD)
        self.picture("new-password")
        press_button(login, "OK")

        self.main = wait_for("the main window", lambda: self.window_named("Halvorn Irrigation"))
        log("main window")
        # The first login opens on the users page, for a new password.
        main_tabs = wait_for("the main tabs",
                             lambda: find(self.main, pyatspi.ROLE_PAGE_TAB_LIST))
        wait_for("the System tab", lambda: plain(main_tabs.name) == "System")
        self.picture("system")
        self.tab("Home", picture="home")

        self.walk_scenarios()
        self.walk_crop_mixes()
        self.walk_results()

        self.tab("Maps", picture="maps")
        self.tab("Irrigation Data")
        for name, picture in (("Irrigation Zones", "irrigation-zones"),
                              ("Monthly A-Pan Evaporation (mm)", "irrigation-evaporation"),
                              ("Monthly Rainfall (mm)", "irrigation-rainfall"),
                              ("Crop factors", "irrigation-crop-factors"),
                              ("Crop Mixes", "irrigation-crop-mixes")):
            self.tab(name, picture=picture)
        self.tab("System")

        self.tab("Home")
        press_button(self.main, "Exit")
        status = self.process.wait(timeout=TIMEOUT)
        log("the program ended with status %d" % status)
        return status

    def walk_scenarios(self):
        self.tab("Scenarios")
        self.tab("Scenario list")
        self.select_scenario("Present day")
        self.picture("scenario-list")

        # A base scenario: inheriting asks first (answered No here), it
        # cannot be deleted, and it opens read-only in the editor.
        press_button(self.main, "Inherit scenario")
        self.answer_message("No", expect="OK to inherit from Present day?",
                            picture="inherit-question")
        press_button(self.main, "Delete scenario")
        self.answer_message(expect="Base scenario. Cannot delete.")
        press_button(self.main, "Edit scenario")
        self.answer_message(expect="Base scenario. Cannot edit.", picture="base-cannot-edit")
        editor = self.dialog("Scenario Editor")
        self.picture("scenario-editor-read-only")
        self.close_dialog(editor, "Close")

        # A scenario nothing inherits from opens for editing.
        self.select_scenario("Fresh-market vegetables")
        press_button(self.main, "Edit scenario")
        editor = self.dialog("Scenario Editor")
        self.picture("scenario-editor")
        self.close_dialog(editor)
        press_button(self.main, "Delete scenario")
        self.answer_message("No", expect="OK to delete scenario Fresh-market vegetables")

        # The demo basin's scenarios start out of date: calculate them.
        press_button(self.main, "Calculate scenarios")
        self.answer_message(expect="scenario(s) that are out of date?", picture="calculate-question")
        self.settle()
        # Pressed again once the run is over, the button finds nothing to
        # do. A press that lands while the run's progress window is still
        # to come is swallowed by it, and made again.
        for attempt in range(5):
            press_button(self.main, "Calculate scenarios")
            try:
                wait_for("the answer to Calculate scenarios", self.message_box, timeout=15)
                break
            except SmokeFailure:
                log("no answer to Calculate scenarios yet, pressing it again")
                self.settle()
        self.answer_message(expect="All scenarios results are up to date.")
        self.settle()
        self.picture("scenario-list-calculated")

    def walk_crop_mixes(self):
        self.tab("Scenario crop mixes", picture="crop-mixes")
        press_button(self.main, "Edit crop mix")
        editor = self.dialog("Specify Crop Mix")
        self.picture("crop-mix-editor")
        self.close_dialog(editor)

    def walk_results(self):
        self.tab("Results")
        self.tab("Detailed results")
        log("selectors show: %r" % self.combo_texts())
        self.tab("Summary results", picture="results-summary")
        press_button(self.main, "Select areas")
        dialog = self.dialog("Select Areas")
        self.picture("select-areas")
        self.close_dialog(dialog, "OK")
        press_button(self.main, "Select scenarios")
        dialog = self.dialog("Select Scenarios")
        self.picture("select-scenarios")
        self.close_dialog(dialog, "OK")

        press_button(self.main, "Export to CSV")
        dialog = self.dialog("Export to CSV")
        if self.export:
            name = wait_for("the file name field", lambda: self.file_name_field(dialog))
            type_into(name, self.export)
            self.picture("export-dialog")
            press_button(dialog, "Save")
            self.answer_message(expect="Data exported to ", picture="exported")
        else:
            self.picture("export-dialog")
            self.close_dialog(dialog)

        # Back on the detailed tab after the selection dialogs: still the
        # scenario it showed, with its areas.
        self.tab("Detailed results")
        log("selectors show: %r" % self.combo_texts())
        wait_for("the detailed results of Present day",
                 lambda: "Present day" in self.combo_texts() and
                 find(self.main, pyatspi.ROLE_TABLE_CELL, "Doornveld"))
        self.picture("results-detail")
        press_button(self.main, "Export to CSV")
        dialog = self.dialog("Export to CSV")
        self.close_dialog(dialog)
        self.tab("Compare", picture="results-compare")
        self.tab("Results map", picture="results-map")
        self.tab("Summary results")

    def combo_texts(self):
        """What the showing selectors show (their accessible name is the
        text shown)."""
        return [plain(c.name) for c in find_all(self.main, pyatspi.ROLE_COMBO_BOX)]

    def file_name_field(self, dialog):
        for field in find_all(dialog, pyatspi.ROLE_TEXT):
            try:
                if field.queryEditableText():
                    label = plain(field.name) + " " + plain(field.parent.name)
                    if "name" in label.lower() or not field.name:
                        return field
            except Exception:
                continue
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--pictures")
    parser.add_argument("--export")
    args = parser.parse_args()
    walk = Walk(args.program, args.pictures, args.export)
    try:
        status = walk.run()
    except Exception:
        for w in windows(walk.app):
            print("\n".join(dump(w)[:200]), file=sys.stderr)
        if args.pictures:
            walk.picture("failure")
        walk.process.kill()
        walk.process.wait()
        raise
    return status


if __name__ == "__main__":
    sys.exit(main())
