#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""clang-tidy over the code the project ships: its libraries, the program and the teachers' tools.

Checked file by file, clang-tidy spends nine tenths of its time on the Qt headers each file
includes, more than the whole test command may take. The files are checked instead in a few units
that include many of them, so the headers are read and matched once per unit: the libraries and the
program's main() in one, each other program in its own (every unit holds one main()). Names in
anonymous namespaces must then differ across the libraries, as a library's unity build already
needs within it. The test programs and the benchmarks are left out: they are the heaviest part and
ship nothing (-DTUCNGU_CLANG_TIDY=ON checks the whole tree while building).

Usage: tidy.py BUILD_DIR SOURCE_DIR   (after the build: its compile_commands.json and moc output)
"""

import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

FOLDERS = ("common", "typing", "store", "sound", "ui", "assets", "browser", "assembly", "memory",
           "shell", "tools")
DIAGNOSTIC = re.compile(r"^(?P<file>[^:\s][^:]*):(?P<line>\d+):(?P<col>\d+): "
                        r"(?P<kind>warning|error): (?P<text>.*?)(?: \[(?P<check>[^\]]+)\])?$")


def shipped(path, source):
    rel = os.path.relpath(path, source)
    return rel.split(os.sep)[0] in FOLDERS and rel.endswith(".cpp")


def sources_and_flags(build, source):
    """The shipped .cpp files (unity files opened up) and the union of their compile flags."""
    files, flags, macros = [], [], {}
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as db:
        entries = json.load(db)
    for entry in entries:
        path = entry["file"]
        if "/Unity/unity_" in path:
            with open(path, encoding="utf-8") as unit:
                members = re.findall(r'^#include "([^"]+)"', unit.read(), re.M)
        else:
            members = [path]
        members = [m for m in members if shipped(m, source)]
        if not members:
            continue
        files += [m for m in members if m not in files]
        args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        i = 0
        while i < len(args):
            arg = args[i]
            if arg in ("-I", "-isystem", "-D"):
                pair = [arg, args[i + 1]]
                i += 1
            elif arg.startswith(("-I", "-D", "-std=")):
                pair = [arg]
            else:
                pair = []
            if pair and pair[0].startswith("-D"):
                name, _, value = "".join(pair)[2:].partition("=")
                if macros.setdefault(name, value) != value:
                    sys.exit(f"{name} is defined as {macros[name]} and as {value}: the files "
                             "cannot share a unit")
            if pair and pair not in [flags[j:j + len(pair)] for j in range(len(flags))]:
                flags += pair
            i += 1
    return files, flags


def units(files):
    """The libraries and the first main() in one unit, each further main() in one of its own."""
    mains = [f for f in files if re.search(r"^int main\(", open(f, encoding="utf-8").read(), re.M)]
    first = [f for f in files if f not in mains[1:]]
    return [first] + [[m] for m in mains[1:]]


def check(folder, source, root, groups, flags):
    """clang-tidy over the groups, each as one unit written in folder: the findings in files under
    root's project folders."""
    os.makedirs(folder, exist_ok=True)
    commands, names = [], []
    for n, members in enumerate(groups):
        name = os.path.join(folder, f"unit{n}.cpp")
        with open(name, "w", encoding="utf-8") as unit:
            unit.writelines(f'#include "{m}"\n' for m in members)
        commands.append({"directory": folder, "file": name,
                         "arguments": ["clang++", "-fPIC", *flags, "-c", name]})
        names.append(name)
    with open(os.path.join(folder, "compile_commands.json"), "w", encoding="utf-8") as db:
        json.dump(commands, db, indent=1)

    header_filter = f"^{re.escape(root)}/({'|'.join(FOLDERS)})/.*\\.(h|cpp)$"
    found = []
    for name in names:
        run = subprocess.run(["clang-tidy", "-p", folder, "--quiet",
                              f"--config-file={source}/.clang-tidy",
                              f"--header-filter={header_filter}", name],
                             capture_output=True, text=True, check=False)
        for line in run.stdout.splitlines():
            hit = DIAGNOSTIC.match(line)
            if not hit:
                continue
            # The unit's own lines are its includes of .cpp files, which is what a unit is.
            if hit["file"] == name and hit["check"] == "bugprone-suspicious-include":
                continue
            found.append(line)
            if hit["kind"] == "error":
                found.append("  (a unit that does not compile: two files of one unit may define "
                             "the same name in anonymous namespaces)")
        if run.returncode != 0 and not found:
            sys.exit(f"clang-tidy failed on {name}:\n{run.stderr}")
    return found


# A use after a move in a file of a unit: what the check must report, in the file that has it.
FAULT = """#include <string>
#include <utility>
std::string kept(std::string text)
{
    std::string taken = std::move(text);
    return taken + text;
}
"""


def main():
    build, source = (os.path.realpath(p) for p in sys.argv[1:3])
    with tempfile.TemporaryDirectory() as scratch:
        os.makedirs(os.path.join(scratch, "common"))
        fault = os.path.join(scratch, "common", "fault.cpp")
        with open(fault, "w", encoding="utf-8") as f:
            f.write(FAULT)
        found = check(os.path.join(scratch, "units"), source, scratch, [[fault]], ["-std=c++20"])
        if not (len(found) == 1 and found[0].startswith(f"{fault}:6:") and "use-after-move" in found[0]):
            print("\n".join(found))
            sys.exit("the check does not report the use after a move in a unit's file")

    files, flags = sources_and_flags(build, source)
    if not files:
        sys.exit("no shipped source file in the compile commands")
    groups = units(files)
    found = check(os.path.join(build, "tidy"), source, source, groups, flags)
    for line in found:
        print(line)
    print(f"clang-tidy: {len(files)} files in {len(groups)} units, "
          f"{sum(1 for f in found if DIAGNOSTIC.match(f))} findings")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
