#!/usr/bin/env python3
"""Checks that the program's folders include one another one way only.

Reads every #include "folder/file" of the program's folders, prints the
folder graph and fails (exit 1) when it has a cycle of any length. Tests,
benchmarks, samples and the build's helpers are left out: they sit beside
the program and may reach into any folder.

    tools/check_layering.py          # from the repository's root
"""
import os
import re
import subprocess
import sys

PROGRAM_FOLDERS = ("app", "ui", "install", "uninstall", "payload", "core", "framework", "codec", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]+"', re.M)


def folder_graph(root):
    files = subprocess.run(["git", "ls-files"], cwd=root, capture_output=True, text=True, check=True).stdout.split()
    edges = {}
    for path in files:
        folder = path.split("/")[0]
        if folder not in PROGRAM_FOLDERS or not re.search(r"\.(c|cc|cpp|h|hpp)$", path):
            continue
        with open(os.path.join(root, path), errors="replace") as source:
            for target in INCLUDE.findall(source.read()):
                if target != folder and target in PROGRAM_FOLDERS:
                    edges.setdefault(folder, set()).add(target)
    return edges


def find_cycle(edges):
    state = {}  # folder -> "open" while on the current path, "done" after

    def visit(folder, path):
        state[folder] = "open"
        for target in sorted(edges.get(folder, ())):
            if state.get(target) == "open":
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = visit(target, path + [target])
                if cycle:
                    return cycle
        state[folder] = "done"
        return None

    for folder in sorted(edges):
        if folder not in state:
            cycle = visit(folder, [folder])
            if cycle:
                return cycle
    return None


def main():
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                          check=True).stdout.strip()
    edges = folder_graph(root)
    for folder in PROGRAM_FOLDERS:
        if folder in edges:
            print(f"{folder:10} -> {' '.join(sorted(edges[folder]))}")
    cycle = find_cycle(edges)
    if cycle:
        print("layering: folders include each other in a circle: " + " -> ".join(cycle))
        return 1
    print("layering: no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
