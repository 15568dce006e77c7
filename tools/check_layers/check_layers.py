#!/usr/bin/python3
"""Fails when a source file includes against the layering of the program's folders.

The folders under src/ depend one way: core < store < calc < divecomputer, server <
web, exchange < ui < app. A file may include its own folder and the folders below it;
folders of one rank do not include each other. Inside store/ the rooms depend one way too
(engine < rules < upkeep), and so do the rooms of ui/: application < widgets < pictures <
pages = dialogs < the feature rooms (divecomputer, server, exchange, calculators, web,
search, …) < main_window. Nothing outside ui/ includes a QtWidgets header, and main()
reaches only ui and core. The main window is reached only through the window services:
outside main_window/ no file includes main_window.h or looks up the window's children.
"""
import os
import re
import sys

RANK = {"core": 0, "store": 1, "calc": 2, "divecomputer": 3, "server": 3,
        "web": 4, "exchange": 4, "ui": 5, "app": 6}
# Ranks of the rooms inside a folder; a room not named here is a feature room.
ROOM_RANK = {
    "store": ({"engine": 0, "rules": 1, "upkeep": 2}, None),
    "ui": ({"application": 0, "widgets": 1, "pictures": 2, "pages": 3, "dialogs": 3,
            "main_window": 5}, 4),
}
MAIN_WINDOW_HEADER = "ui/main_window/main_window.h"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# A look-up of the window's children by name: on the window object a feature was given.
WINDOW_LOOKUP = re.compile(r'\b(m_main|main|m_window|window\(\))\s*(\.|->)\s*findChild(ren)?\b')


def widgets_headers(qt_include_dir):
    folder = os.path.join(qt_include_dir, "QtWidgets")
    names = set(os.listdir(folder)) if os.path.isdir(folder) else set()
    return names | {"QtWidgets"}


def room_rank(folder, room):
    ranks, feature = ROOM_RANK.get(folder, ({}, None))
    return ranks.get(room, feature)


def room_problem(rel, folder, room, target):
    """The include of `target` by a file in `folder`/`room`, checked against the rooms."""
    parts = target.split("/")
    if folder not in ROOM_RANK or parts[0] != folder or len(parts) < 3:
        return None
    other = parts[1]
    mine, theirs = room_rank(folder, room), room_rank(folder, other)
    if mine is None or theirs is None or other == room:
        return None
    if theirs > mine or theirs == mine:
        return f'{rel}: includes "{target}" from a room above or beside {folder}/{room}/'
    return None


def problems_of(path, rel, widget_headers):
    parts = rel.split("/")
    folder = parts[0]
    room = parts[1] if len(parts) > 2 else ""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for bracket, target in INCLUDE.findall(text):
        if bracket == "<":
            top = target.split("/")[0]
            if folder != "ui" and (top == "QtWidgets" or target in widget_headers):
                yield f"{rel}: includes the widget header <{target}> outside ui/"
            continue
        top = target.split("/")[0]
        if top not in RANK:
            continue
        if RANK[top] > RANK[folder] or (RANK[top] == RANK[folder] and top != folder):
            yield f'{rel}: includes "{target}" from a layer above or beside {folder}/'
        problem = room_problem(rel, folder, room, target)
        if problem:
            yield problem
        if target == MAIN_WINDOW_HEADER and not rel.startswith("ui/main_window/"):
            yield f'{rel}: includes "{target}"; features use the window services'
        if folder == "app" and top not in ("ui", "core"):
            yield f'{rel}: main() reaches "{target}" past ui and core'
    if folder == "ui" and room != "main_window":
        for number, line in enumerate(text.splitlines(), 1):
            if WINDOW_LOOKUP.search(line):
                yield f"{rel}:{number}: looks up the main window's children by name"


def main():
    src = sys.argv[1]
    qt_include_dir = sys.argv[2] if len(sys.argv) > 2 else "/usr/include/x86_64-linux-gnu/qt6"
    widget_headers = widgets_headers(qt_include_dir)
    problems = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(root, name)
                rel = os.path.relpath(path, src).replace(os.sep, "/")
                problems.extend(problems_of(path, rel, widget_headers))
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
