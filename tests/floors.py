#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The floors of the source tree: each folder includes only the folders below it.

Every "folder/file" include of a source file is checked against the floors its folder may use, and
the files that must stay free of widgets may include only QtCore's headers from Qt. An activity
folder is two floors: its logic (no widget: common, and store for the browser) and its window. The
window files are the ones named in WINDOW_FILES; every other file of an activity folder is logic.

First a small tree of known faults must be caught, then the real tree must pass.
Usage: floors.py SOURCE_DIR QTCORE_INCLUDE_DIRS   (a ;-list: the one named QtCore is used)
"""

import os
import re
import sys
import tempfile

# What each folder may include besides itself.
FLOORS = {
    "common": set(),
    "typing": {"common"},
    "store": {"common"},
    "sound": {"common"},
    "ui": {"common", "typing"},
    "assets": set(),
    "tools": {"common", "store"},
    # main() also starts the store's own work that no window owns: the collection's update to a
    # newer edition and the file check ahead.
    "shell": {"common", "typing", "store", "sound", "ui", "assets", "browser", "assembly", "memory"},
}
# Activity folders: what the logic may include, and what the window may include.
ACTIVITIES = {
    "browser": ({"common", "store"}, {"common", "typing", "store", "sound", "ui", "assets"}),
    "assembly": ({"common"}, {"common", "typing", "store", "sound", "ui", "assets"}),
    "memory": ({"common"}, {"common", "typing", "sound", "ui", "assets"}),
}
# The windows of each activity folder (by file name without its extension); the rest is logic.
WINDOW_FILES = {
    "browser": {"frmcadao"},
    "assembly": {"frmthanh"},
    "memory": {"frmtxanh"},
}
# Folders that may use widgets; the others may use QtCore only.
WIDGET_FLOORS = {"ui", "shell", "assets"}
# Folders whose files are not part of the floors.
UNCHECKED = {"tests", "bench", "build", "packaging", "docs", "scripts", "LICENSES"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def is_window(folder, name):
    return os.path.splitext(name)[0] in WINDOW_FILES.get(folder, set())


def floor_of(folder, name):
    """The floor a file stands on, and the folders it may include besides its own."""
    if folder in ACTIVITIES:
        logic, window = ACTIVITIES[folder]
        return (folder + " window", window) if is_window(folder, name) else (folder + " logic", logic)
    return folder, FLOORS[folder]


def qt_header_is_core(header, qtcore):
    module, _, rest = header.partition("/")
    if rest:
        return module == "QtCore"
    return os.path.exists(os.path.join(qtcore, header))


def check(top, qtcore):
    problems = []
    for folder in sorted(os.listdir(top)):
        path = os.path.join(top, folder)
        if not os.path.isdir(path) or folder.startswith(".") or folder in UNCHECKED or folder.startswith("build"):
            continue
        if folder not in FLOORS and folder not in ACTIVITIES:
            problems.append(f"{folder}/: a folder without a floor (add it to FLOORS in tests/floors.py)")
            continue
        for root, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                file = os.path.join(root, name)
                shown = os.path.relpath(file, top)
                floor, allowed = floor_of(folder, name)
                widgets = folder in WIDGET_FLOORS or floor.endswith(" window")
                with open(file, encoding="utf-8") as f:
                    text = f.read()
                for kind, header in INCLUDE.findall(text):
                    first = header.split("/")[0]
                    if kind == '"' and "/" in header:
                        if first == folder:
                            if folder in ACTIVITIES and not floor.endswith(" window") and is_window(folder, os.path.basename(header)):
                                problems.append(f"{shown}: {floor} includes its window \"{header}\"")
                        elif first not in allowed:
                            problems.append(f"{shown}: {floor} may not include \"{header}\"")
                    elif kind == "<" and header.startswith("Q") and not widgets and not qt_header_is_core(header, qtcore):
                        problems.append(f"{shown}: {floor} may use QtCore only, not <{header}>")
    return problems


def write(top, file, text):
    os.makedirs(os.path.dirname(os.path.join(top, file)), exist_ok=True)
    with open(os.path.join(top, file), "w", encoding="utf-8") as f:
        f.write(text)


def faults_are_caught(qtcore):
    """A tree with one fault of each kind: every fault must be reported, and nothing else."""
    faults = {
        "assembly/round.cpp": '#include "ui/host.h"\n',
        "assembly/split.cpp": '#include "store/letters.h"\n',
        "memory/board.cpp": "#include <QWidget>\n",
        "memory/clock.cpp": '#include "memory/frmtxanh.h"\n',
        "common/vni.cpp": '#include "typing/typing.h"\n',
        "typing/typing.cpp": "#include <QtGui/QKeyEvent>\n",
        "tools/tool.cpp": '#include "ui/window.h"\n',
        "newfolder/thing.cpp": "\n",
    }
    fine = {
        "assembly/frmthanh.cpp": '#include "ui/host.h"\n#include "assembly/round.h"\n#include <QLabel>\n',
        "browser/rules.cpp": '#include "store/recordset.h"\n#include <QString>\n',
        "memory/answer.cpp": '#include "memory/board.h"\n#include <QString>\n',
        "ui/textbox.cpp": '#include "typing/typing.h"\n#include <QLineEdit>\n',
        "shell/main.cpp": '#include "memory/frmtxanh.h"\n',
    }
    with tempfile.TemporaryDirectory() as top:
        for file, text in {**faults, **fine}.items():
            write(top, file, text)
        problems = check(top, qtcore)
    missed = [f for f in faults if not any(p.startswith(f) or p.startswith(f.split("/")[0] + "/:") for p in problems)]
    extra = [p for p in problems if not any(p.startswith(f) or p.startswith(f.split("/")[0] + "/:") for f in faults)]
    return missed, extra


def main():
    top = sys.argv[1]
    qtcore = next(d for d in sys.argv[2].split(";") if os.path.basename(d.rstrip("/")) == "QtCore")
    missed, extra = faults_are_caught(qtcore)
    if missed or extra:
        for f in missed:
            print(f"FAIL: the fault in {f} of the test tree was not reported")
        for p in extra:
            print(f"FAIL: a right include of the test tree was reported: {p}")
        return 1
    problems = check(top, qtcore)
    for p in problems:
        print("FAIL: " + p)
    if problems:
        return 1
    print("PASS: every folder includes only its floors")
    return 0


if __name__ == "__main__":
    sys.exit(main())
