#!/usr/bin/env bash
# Prints the project's figures. Nothing here passes or fails: read the numbers.
#
#   bench/run_benchmarks.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR [FOLDER]
set -u
win_build=${1:?usage: $0 WINDOWS_BUILD_DIR NATIVE_BUILD_DIR [FOLDER]}
native_build=${2:?usage: $0 WINDOWS_BUILD_DIR NATIVE_BUILD_DIR [FOLDER]}

stub_goal=40960
stub_size=$(stat -c %s "$win_build/Setup.exe")
echo "stub Setup.exe: $stub_size bytes (goal: at most $stub_goal)"
