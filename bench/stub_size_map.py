#!/usr/bin/env python3
"""Where the stub's bytes come from: sums the linker map of Setup.exe by input
object and by source folder, so a change that makes the stub grow shows
where it grew. Prints; never fails on a figure.

    bench/stub_size_map.py WINDOWS_BUILD_DIR [--objects N]

Reads WINDOWS_BUILD_DIR/Setup.map (written by the link, see cmake/windows.cmake)
and WINDOWS_BUILD_DIR/Setup.exe. Only sections that occupy the file count
(.bss does not); what the file holds beyond them is the PE headers and the
padding of each section to the file alignment.
"""
import argparse
import collections
import os
import re
import sys

# Output sections with no bytes in the file.
NO_FILE_BYTES = {".bss"}
MAP_START = "Linker script and memory map"
OUTPUT_SECTION = re.compile(r"^(\.\S+)\s+0x[0-9a-f]+\s+0x[0-9a-f]+")
OUTPUT_SECTION_NAME_ONLY = re.compile(r"^(\.\S+)\s*$")
INPUT_SECTION = re.compile(r"^ (\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
INPUT_SECTION_NAME_ONLY = re.compile(r"^ (\S+)\s*$")
CONTINUATION = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
FILL = re.compile(r"^ \*fill\*\s+0x[0-9a-f]+\s+0x([0-9a-f]+)")
ARCHIVE_MEMBER = re.compile(r"^(.*)\(([^()]+)\)$")
OWN_OBJECTS = "CMakeFiles/Setup.dir/objects.a"


def section_kind(output_section):
    """The column a section's bytes are counted in."""
    if output_section == ".text":
        return "code"
    if output_section == ".eh_frame":
        return "unwind"
    if output_section in (".rdata", ".CRT", ".tls"):
        return "constants"
    if output_section == ".data":
        return "data"
    if output_section == ".idata":
        return "imports"
    if output_section == ".rsrc":
        return "resources"
    return "other"


KINDS = ("code", "constants", "unwind", "data", "imports", "resources", "other")


def own_object_paths(build_dir):
    """Archive member name -> object path relative to Setup.dir, from the list
    CMake archives (members lose their folder in the archive)."""
    paths = {}
    listing = os.path.join(build_dir, "CMakeFiles", "Setup.dir", "objects1")
    if os.path.exists(listing):
        with open(listing) as objects:
            for path in objects.read().split():
                relative = path.split("CMakeFiles/Setup.dir/", 1)[-1]
                paths.setdefault(os.path.basename(relative), []).append(relative)
    return paths


def describe(origin, own_paths):
    """(folder, object) for an input file named in the map."""
    if origin == "dll stuff":  # the linker's own name for the base relocation table
        return "(base relocations)", "base relocations"
    if origin.startswith("LONG "):
        return "(C runtime)", "constructor and import list ends"
    member = ARCHIVE_MEMBER.match(origin)
    if member and member.group(1).endswith(OWN_OBJECTS):
        name = member.group(2)
        candidates = own_paths.get(name, [])
        if len(candidates) == 1:
            relative = candidates[0]
        else:  # not listed, or one name in two folders: say so rather than guess
            relative = "?/" + name
        folder = relative.split("/", 1)[0]
        source = re.sub(r"\.(obj|res)$", "", relative)
        return folder + "/", source
    library = os.path.basename(member.group(1) if member else origin)
    if library.startswith("lib") and library.endswith(".a") and member:
        name = library[3:-2]
        if name == "msvcrt" and member.group(2).startswith("libmsvcrt_def"):
            return "(import libraries)", "import stubs: " + library
        if name in ("kernel32", "user32", "gdi32", "shell32", "ole32", "oleaut32", "advapi32", "comdlg32",
                    "winspool", "uuid", "comctl32", "psapi", "version", "shlwapi"):
            return "(import libraries)", "import stubs: " + library
        group = "(C++ runtime)" if name.startswith("stdc++") or name.startswith("supc++") else "(C runtime)"
        return group, library + ": " + re.sub(r"^lib32_\w+?_a-", "", member.group(2))
    return "(C runtime)", library


def parse_map(map_path, own_paths):
    sizes = collections.defaultdict(lambda: collections.Counter())  # (folder, object) -> kind -> bytes
    padding = collections.Counter()
    with open(map_path, errors="replace") as map_file:
        lines = map_file.read().splitlines()
    try:
        start = lines.index(MAP_START)
    except ValueError:
        sys.exit("%s: no memory map in it" % map_path)
    output_section = None
    pending_input = None
    for line in lines[start + 1:]:
        if line.startswith("."):
            found = OUTPUT_SECTION.match(line) or OUTPUT_SECTION_NAME_ONLY.match(line)
            output_section = found.group(1) if found else None
            pending_input = None
            continue
        if line and not line[0].isspace():
            output_section = None  # LOAD lines, the discarded list and the like
            continue
        if output_section is None or output_section in NO_FILE_BYTES or output_section.startswith(".debug"):
            continue
        kind = section_kind(output_section)
        fill = FILL.match(line)
        if fill:
            padding[kind] += int(fill.group(1), 16)
            continue
        entry = INPUT_SECTION.match(line)
        if entry:
            size, origin = int(entry.group(3), 16), entry.group(4)
        elif pending_input and CONTINUATION.match(line):
            continuation = CONTINUATION.match(line)
            size, origin = int(continuation.group(2), 16), continuation.group(3)
        else:
            name_only = INPUT_SECTION_NAME_ONLY.match(line)
            pending_input = name_only.group(1) if name_only and not line.startswith("  ") else None
            continue
        pending_input = None
        if size:
            sizes[describe(origin.strip(), own_paths)][kind] += size
    return sizes, padding


def print_table(title, rows, total_bytes):
    print(title)
    print("  %-44s" % "" + "".join(" %9s" % kind for kind in KINDS) + " %7s %6s" % ("total", "share"))
    for name, counter in rows:
        print_row(name, counter, total_bytes)


def print_row(name, counter, total_bytes):
    total = sum(counter.values())
    print("  %-44s" % name[:44] + "".join(" %9d" % counter[kind] for kind in KINDS) +
          " %7d %5.1f%%" % (total, 100.0 * total / total_bytes if total_bytes else 0))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--objects", type=int, default=0, help="list only the N largest objects (0: all)")
    arguments = parser.parse_args()
    map_path = os.path.join(arguments.build_dir, "Setup.map")
    exe_path = os.path.join(arguments.build_dir, "Setup.exe")
    if not os.path.exists(map_path):
        print("no %s: rebuild so the link writes it" % map_path)
        return 0
    sizes, padding = parse_map(map_path, own_object_paths(arguments.build_dir))
    file_size = os.path.getsize(exe_path)

    by_folder = collections.defaultdict(collections.Counter)
    for (folder, _), counter in sizes.items():
        by_folder[folder].update(counter)
    sections_total = sum(sum(counter.values()) for counter in sizes.values())
    padding_total = sum(padding.values())
    headers_and_alignment = file_size - sections_total - padding_total

    folders = sorted(by_folder.items(), key=lambda item: -sum(item[1].values()))
    print_table("by folder (bytes of Setup.exe, %d in all)" % file_size, folders, file_size)
    print_row("(alignment inside sections)", padding, file_size)
    print_row("(PE headers, file alignment)", collections.Counter(other=headers_and_alignment), file_size)
    print()
    objects = sorted(((name, counter) for (_, name), counter in sizes.items()),
                     key=lambda item: -sum(item[1].values()))
    if arguments.objects:
        objects = objects[:arguments.objects]
    print_table("by object%s" % (" (the %d largest)" % arguments.objects if arguments.objects else ""),
                objects, file_size)
    return 0


if __name__ == "__main__":
    sys.exit(main())
