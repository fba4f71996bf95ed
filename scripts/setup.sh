#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need (only those missing), then builds: the
# program alone in build-run/, or (test) everything in build/.
# Usage: scripts/setup.sh [run|test|sanitize]   (test also installs what the window tests use;
#        sanitize builds the tests with clang under the sanitizers in build-sanitize/)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config python3 qt6-base-dev libsdl2-mixer-dev libsqlite3-dev libpq-dev
          libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-font-awesome timgm6mb-soundfont)
mode=${1:-run}
if [ "$mode" = test ] || [ "$mode" = sanitize ]; then
  packages+=(libgtest-dev xvfb xauth xdotool imagemagick x11-utils x11-xserver-utils sqlite3 python3
             clang-format clang-tidy postgresql desktop-file-utils appstream ibus ibus-unikey dbus-x11
             at-spi2-core python3-pyatspi dbus clang mold ninja-build)
fi

scripts/install-missing.sh "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
if [ "$mode" = sanitize ]; then
  # Everything built by clang under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer;
  # undefined behaviour stops the program, so its test fails.
  flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
  cmake --build build-sanitize -j"$jobs"
elif [ "$mode" = test ]; then
  # Everything, the benchmarks included, held to a build without warnings, by clang: it builds
  # the whole tree in three quarters of GCC's time (its precompiled headers load lazily, GCC reads
  # each whole into every file), and the tests are what this build is for. The program and the
  # package are built by GCC (the run command, scripts/package.sh), which shows its own warnings.
  # The debug information is line tables only, enough for a backtrace with files and lines: the
  # variables' descriptions cost a sixth of the build; the test programs' own code has none (a
  # failure names its file and line all the same). mold links the programs in a tenth of the
  # time GNU ld takes. Ninja starts a program's files before the libraries it links are done.
  if [ -f build/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/CMakeCache.txt; then
    rm -rf build/CMakeCache.txt build/CMakeFiles  # made by another generator, which cmake refuses to change
  fi
  cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=mold -DTUCNGU_TEST_DEBUG_INFO=OFF >/dev/null
  cmake --build build -j"$jobs"
else
  # The program alone, in a folder of its own (warnings only shown), so that neither command
  # rebuilds what the other built.
  cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF \
    -DBUILD_TESTING=OFF >/dev/null
  cmake --build build-run -j"$jobs" --target tucngu
fi
