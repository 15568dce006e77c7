#!/usr/bin/python3
"""The layer check fails on each kind of planted fault and passes the same tree without it."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_layers.py")

# A tree that keeps every rule: each case below adds one file that breaks one.
CLEAN = {
    "store/engine/table.h": "#pragma once\n",
    "store/rules/data_form.h": '#include "store/engine/table.h"\n',
    "store/upkeep/backup.cpp": '#include "store/rules/data_form.h"\n',
    "ui/application/window_services.h": "#pragma once\n",
    "ui/pages/page.cpp": '#include "ui/application/window_services.h"\n',
    "ui/server/feature.cpp": '#include "ui/pages/page.h"\nvoid f(Window& m_window) { m_window.command(1); }\n',
    "ui/main_window/main_window.h": "#pragma once\n",
    "ui/main_window/program.cpp": '#include "ui/main_window/main_window.h"\n#include "ui/server/feature.h"\n'
                                  'void g(TMain& main) { main.findChild<QTimer*>("Timer3"); }\n',
}

PLANTED = {
    "an engine file reaching the rules": ("store/engine/cursor.cpp", '#include "store/rules/data_form.h"\n'),
    "the rules reaching the upkeep": ("store/rules/rule.cpp", '#include "store/upkeep/backup.h"\n'),
    "a page reaching a feature room": ("ui/pages/other.cpp", '#include "ui/server/feature.h"\n'),
    "a dialog reaching a page": ("ui/dialogs/box.cpp", '#include "ui/pages/page.h"\n'),
    "one feature room reaching another": ("ui/exchange/cmd.cpp", '#include "ui/server/feature.h"\n'),
    "the widget layer reaching the pictures": ("ui/widgets/w.cpp", '#include "ui/pictures/strip.h"\n'),
    "a feature including the main window": ("ui/web/site.cpp", '#include "ui/main_window/main_window.h"\n'),
    "a feature finding the window's timer": ("ui/server/timer.cpp",
                                              'void h(TMain& main) { main.findChild<QTimer*>("Timer3"); }\n'),
    "a feature finding the window's action": ("ui/exchange/act.cpp",
                                               'void h() { m_main->findChildren<QAction*>("X"); }\n'),
    "a widget header outside ui": ("store/engine/bad.cpp", "#include <QWidget>\n"),
}


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


def run_check(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as clean:
        write_tree(clean, CLEAN)
        result = run_check(clean)
        if result.returncode != 0:
            failures.append(f"the clean tree fails:\n{result.stdout}")
    for name, (rel, text) in PLANTED.items():
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            write_tree(root, {rel: text})
            result = run_check(root)
            if result.returncode == 0 or rel not in result.stdout:
                failures.append(f"{name}: not reported (exit {result.returncode}, output {result.stdout!r})")
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
