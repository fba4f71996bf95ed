#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""clang-tidy over the code the project ships: its libraries, the program and the teachers' tools.

Checked file by file, clang-tidy spends nine tenths of its time on the Qt headers each file
includes, more than the whole test command may take. The files' texts are instead joined into one
unit, so the headers are read and matched once. They are joined, not included: the static analyzer
follows paths only through the functions of the file it is given, and would pass over an included
file's. The programs' further main()s are renamed in the unit, and are still held to what a main()
must not do. Names in anonymous namespaces must differ across the files, as a library's unity build
already needs within it. The test programs and the benchmarks are left out: they are the heaviest
part and ship nothing (-DTUCNGU_CLANG_TIDY=ON checks the whole tree while building).

The analyzer runs in its shallow mode, which inlines only small functions: the deep mode costs four
times the whole check, more than the test command may take. --deep runs it deep (several minutes).

Usage: tidy.py BUILD_DIR SOURCE_DIR [--deep]   (after the build: its compile_commands.json)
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


def main_files(files):
    return [f for f in files if re.search(r"^int main\(", open(f, encoding="utf-8").read(), re.M)]


# Findings inside the libraries' own headers, where no NOLINT can stand, known to be false.
LIBRARY_FALSE_POSITIVES = {
    # The slot object QTimer::singleShot makes is handed to Qt, which deletes it when it has run.
    ("qtimer.h", "clang-analyzer-cplusplus.NewDeleteLeaks"),
}


def check(folder, source, root, files, flags, deep=False):
    """clang-tidy over the files joined into one unit written in folder: the findings in files under
    root's project folders, each at its own file and line."""
    os.makedirs(folder, exist_ok=True)
    name = os.path.join(folder, "unit.cpp")
    mains = main_files(files)[1:]
    renamed = [f"tidy_main_{n}" for n in range(1, len(mains) + 1)]
    pieces, spans, line = [], [], 1  # spans: (first unit line, file, its number of lines)
    for member in files:
        with open(member, encoding="utf-8") as f:
            text = f.read()
        if not text.endswith("\n"):
            text += "\n"
        rename = member in mains
        if rename:
            pieces.append(f"#define main {renamed[mains.index(member)]}\n")
            line += 1
        pieces.append(text)
        spans.append((line, member, text.count("\n")))
        line += text.count("\n")
        if rename:
            pieces.append("#undef main\n")
            line += 1
    with open(name, "w", encoding="utf-8") as unit:
        unit.writelines(pieces)
    with open(os.path.join(folder, "compile_commands.json"), "w", encoding="utf-8") as db:
        json.dump([{"directory": folder, "file": name,
                    "arguments": ["clang++", "-fPIC", *flags, "-c", name]}], db, indent=1)
    with open(os.path.join(source, ".clang-tidy"), encoding="utf-8") as f:
        config = f.read()
    if re.search(r"^CheckOptions:", config, re.M):
        sys.exit("tidy.py adds the check options itself: join .clang-tidy's into those it writes")
    config += ("CheckOptions:\n  - key: bugprone-exception-escape.FunctionsThatShouldNotThrow\n"
               f"    value: '{','.join(renamed)}'\n")
    with open(os.path.join(folder, "clang-tidy.yaml"), "w", encoding="utf-8") as f:
        f.write(config)

    def placed(match):
        at = int(match["line"])
        for first, member, count in spans:
            if first <= at < first + count:
                return f"{member}:{at - first + 1}:"
        return match[0]

    header_filter = f"^{re.escape(root)}/({'|'.join(FOLDERS)})/.*\\.(h|cpp)$"
    analyzer = [] if deep else ["--extra-arg=-Xclang", "--extra-arg=-analyzer-config",
                                "--extra-arg=-Xclang", "--extra-arg=mode=shallow"]
    run = subprocess.run(["clang-tidy", "-p", folder, "--quiet",
                          f"--config-file={folder}/clang-tidy.yaml",
                          f"--header-filter={header_filter}", *analyzer, name],
                         capture_output=True, text=True, check=False)
    found = []
    for line in run.stdout.splitlines():
        line = re.sub(f"^{re.escape(name)}:(?P<line>\\d+):", placed, line)
        hit = DIAGNOSTIC.match(line)
        if not hit:
            continue
        if (not hit["file"].startswith(root + os.sep) and
                (os.path.basename(hit["file"]), hit["check"]) in LIBRARY_FALSE_POSITIVES):
            continue
        found.append(line)
        if hit["kind"] == "error":
            found.append("  (the unit does not compile: two of its files may define the same name "
                         "in anonymous namespaces)")
    if run.returncode != 0 and not found:
        sys.exit(f"clang-tidy failed:\n{run.stderr}")
    return found


# What the check must report, each in the file and at the line that has it: a use after a move, a
# path to a null dereference in a file joined after the first, and an exception that may leave a
# further main().
FAULTS = {
    "fault.cpp": ("""#include <string>
#include <utility>
std::string kept(std::string text)
{
    std::string taken = std::move(text);
    return taken + text;
}
int main()
{
    return 0;
}
""", 6, "bugprone-use-after-move"),
    "deref.cpp": ("""#include <stdexcept>
int deref(bool given)
{
    int* p = nullptr;
    if (given)
        return *p;
    return 0;
}
int main(int argc, char**)
{
    if (argc > 2)
        throw std::runtime_error("too many");
    return deref(argc > 1);
}
""", (6, 9), ("clang-analyzer-core.NullDereference", "bugprone-exception-escape")),
}


def self_check(scratch, source):
    os.makedirs(os.path.join(scratch, "common"))
    files, expected = [], set()
    for base, (text, lines, checks) in FAULTS.items():
        path = os.path.join(scratch, "common", base)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        files.append(path)
        lines = lines if isinstance(lines, tuple) else (lines,)
        checks = checks if isinstance(checks, tuple) else (checks,)
        expected |= {(path, str(n), c) for n, c in zip(lines, checks)}
    found = check(os.path.join(scratch, "units"), source, scratch, files, ["-std=c++20"])
    got = {(h["file"], h["line"], h["check"]) for h in map(DIAGNOSTIC.match, found) if h}
    if got != expected:
        print("\n".join(found))
        sys.exit(f"the check reports {sorted(got)}, not {sorted(expected)}")


def main():
    build, source = (os.path.realpath(p) for p in sys.argv[1:3])
    with tempfile.TemporaryDirectory() as scratch:
        self_check(scratch, source)

    files, flags = sources_and_flags(build, source)
    if not files:
        sys.exit("no shipped source file in the compile commands")
    # The program's own main() first: the tools' are renamed.
    programs = main_files(files)
    programs.sort(key=lambda f: not f.startswith(os.path.join(source, "shell") + os.sep))
    files = [f for f in files if f not in programs] + programs
    found = check(os.path.join(build, "tidy"), source, source, files, flags, "--deep" in sys.argv[3:])
    for line in found:
        print(line)
    print(f"clang-tidy: {len(files)} files, {sum(1 for f in found if DIAGNOSTIC.match(f))} findings")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
