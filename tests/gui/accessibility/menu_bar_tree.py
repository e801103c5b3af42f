#!/usr/bin/python3
# Reads the built app's window through AT-SPI, as a screen reader does, and checks that the menu
# bar is there with its six menus named. Where GTK is 4.14 or newer (its AT-SPI socket joins the
# web view's tree to the window's), the page's own tree is checked as well; older GTK shows an
# empty web view, which is said and not failed.
#   menu_bar_tree.py APP
# Runs on a session bus of its own with the accessibility bus (see CMakeLists.txt beside it).
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gtk", "4.0")
from gi.repository import Atspi, Gtk  # noqa: E402

MENUS = ["Orvane Ploverly", "File", "Edit", "View", "Window", "Help"]


def walk(node, depth=0, limit=40):
    """Every accessible under node, depth first, as (accessible, depth)."""
    if node is None or depth > limit:
        return
    yield node, depth
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1, limit)


def application_of(pid, seconds=40):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.25)
    return None


def find(app, role, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = [node for node, _ in walk(app) if node.get_role() == role]
        if found:
            return found
        time.sleep(0.25)
    return []


def main(app_path):
    home = tempfile.mkdtemp(prefix="orvane-atspi-")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_STATE_HOME=os.path.join(home, "state"))
    env.pop("GTK_A11Y", None)
    env.pop("NO_AT_BRIDGE", None)
    app = subprocess.Popen([app_path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        accessible = application_of(app.pid)
        if accessible is None:
            print("the app never reached the accessibility bus")
            return 1
        bars = find(accessible, Atspi.Role.MENU_BAR)
        if not bars:
            print("no menu bar in the window's tree")
            return 1
        names = [bars[0].get_child_at_index(i).get_name() for i in range(bars[0].get_child_count())]
        if names != MENUS:
            print(f"the menu bar reads {names}, not {MENUS}")
            return 1
        print(f"menu bar: {names}")
        gtk = (Gtk.get_major_version(), Gtk.get_minor_version())
        documents = find(accessible, Atspi.Role.DOCUMENT_WEB, seconds=20 if gtk >= (4, 14) else 2)
        headings = [n.get_name() for d in documents for n, _ in walk(d) if n.get_role() == Atspi.Role.HEADING]
        if gtk >= (4, 14):
            if "Today" not in headings:
                print(f"GTK {gtk}: the page's tree has no heading Today ({headings})")
                return 1
            print(f"GTK {gtk}: the page's tree is joined to the window; headings {headings}")
        else:
            print(f"GTK {gtk}: no AT-SPI socket, the web view's tree is empty ({len(documents)} documents)")
        return 0
    finally:
        app.send_signal(signal.SIGTERM)
        try:
            app.wait(timeout=30)
        except subprocess.TimeoutExpired:
            app.kill()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
