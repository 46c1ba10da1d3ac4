#!/usr/bin/env bash
# Assembles the packing corpus: a full payload of real files installed on
# this Debian machine, each under the name the installer gives it, so that
# compression figures are measured on what an installer really carries
# rather than on the small sample. 3.45 MB in all, 0.59 MB of it the program:
#
#   element               source                                         bytes
#   TarnixFTP.exe         Wine's reg.exe (i386 PE), stored as is       588,217
#   VO3Zevade.txt         a long plain-text document: xz's upstream
#                         change log (openssl's where it is missing)   305,536
#   EULA.txt              one licence: the GPL, version 3               35,149
#   WhatsNew.htm          an HTML manual: six of valgrind's chapters,
#                         in reading order, cut at 450,000 bytes       450,000
#   AdRuntimeLicence.txt  the runtime's licence: the LGPL, version 2.1  26,530
#   AdImage.dll           Wine's msvfw32.dll                           483,005
#   IPCClient.dll         Wine's advpack.dll                           419,030
#   msipcsv.exe           Wine's notepad.exe                           454,000
#   tfde.dll              Wine's cabinet.dll                           349,210
#   htmdeng.exe           Wine's winemine.exe                          340,777
#
# (the sizes of Debian 12's packages). Wine's executables carry their
# debugging information, so most of their bytes are not code: the x86
# filter's gains there are smaller than on stripped programs.
#
#   bench/corpus.sh FOLDER
#
# Every compressed element is at most 500,000 bytes (an element's limit).
# Prints where every file came from. Exits 1 when a source is missing.
set -euo pipefail
folder=${1:?usage: $0 FOLDER}
wine_pe=/usr/lib/i386-linux-gnu/wine/i386-windows
limit=500000
mkdir -p "$folder"

# The first of the candidates that exists.
first() {
    for candidate in "$@"; do [ -e "$candidate" ] && { echo "$candidate"; return 0; }; done
    return 1
}
note() { printf '  %-22s %8s bytes  %s\n' "$1" "$(stat -c %s "$folder/$1")" "$2"; }
missing() { echo "corpus: no source for $1 on this machine" >&2; exit 1; }

# copy_pe NAME SOURCE [stored]: the program is stored, so no element limit applies to it.
copy_pe() {
    local name=$1 source=$wine_pe/$2
    [ -f "$source" ] || missing "$name ($source)"
    [ "${3:-}" = stored ] || [ "$(stat -c %s "$source")" -le "$limit" ] ||
        { echo "corpus: $source is over $limit bytes" >&2; exit 1; }
    cp "$source" "$folder/$name"
    note "$name" "$source"
}
copy_pe TarnixFTP.exe reg.exe stored
copy_pe AdImage.dll msvfw32.dll
copy_pe IPCClient.dll advpack.dll
copy_pe msipcsv.exe notepad.exe
copy_pe tfde.dll cabinet.dll
copy_pe htmdeng.exe winemine.exe

# A long plain-text document: a package's upstream change log.
changelog=$(first /usr/share/doc/xz-utils/changelog.gz /usr/share/doc/openssl/changelog.gz) || missing VO3Zevade.txt
# (head reads from a process substitution: a pipe into it would fail the
# script under pipefail when the source is longer than the limit.)
head -c "$limit" < <(zcat -f "$changelog") > "$folder/VO3Zevade.txt"
note VO3Zevade.txt "$changelog"

# A licence is one licence's text, as an installer shows it.
copy_licence() {
    local name=$1 source=/usr/share/common-licenses/$2
    [ -f "$source" ] || missing "$name ($source)"
    cp "$source" "$folder/$name"
    note "$name" "$source"
}
copy_licence EULA.txt GPL-3

# An HTML manual: a package's manual chapters in reading order.
manual=$(first /usr/share/doc/valgrind/html /usr/share/doc/nettle-dev/nettle.html /usr/share/doc/bzip2/manual.html) ||
    missing WhatsNew.htm
if [ -d "$manual" ]; then
    head -c 450000 < <(cd "$manual" && cat manual.html manual-intro.html manual-core.html manual-core-adv.html \
        mc-manual.html cg-manual.html) > "$folder/WhatsNew.htm"
else
    head -c "$limit" "$manual" > "$folder/WhatsNew.htm"
fi
note WhatsNew.htm "$manual"

copy_licence AdRuntimeLicence.txt LGPL-2.1
