#!/usr/bin/python3
"""Fails when a source file includes against the layering of the program's folders.

The folders under src/ depend one way: core < store < calc < divecomputer, server <
web, exchange < ui < app. A file may include its own folder and the folders below it;
folders of one rank do not include each other. Nothing outside ui/ includes a QtWidgets
header, the widget layer (ui/widgets, ui/application) includes no page, dialog or main
window, and main() reaches only ui and core.
"""
import os
import re
import sys

RANK = {"core": 0, "store": 1, "calc": 2, "divecomputer": 3, "server": 3,
        "web": 4, "exchange": 4, "ui": 5, "app": 6}
WIDGET_LAYER = ("ui/widgets", "ui/application")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def widgets_headers(qt_include_dir):
    folder = os.path.join(qt_include_dir, "QtWidgets")
    names = set(os.listdir(folder)) if os.path.isdir(folder) else set()
    return names | {"QtWidgets"}


def problems_of(path, rel, widget_headers):
    folder = rel.split("/")[0]
    room = "/".join(rel.split("/")[:2])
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
        if room in WIDGET_LAYER and top == "ui" and not target.startswith(WIDGET_LAYER):
            yield f'{rel}: the widget layer includes "{target}"'
        if folder == "app" and top not in ("ui", "core"):
            yield f'{rel}: main() reaches "{target}" past ui and core'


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
