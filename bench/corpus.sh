#!/usr/bin/env bash
# Assembles the packing corpus: a full payload of real files installed on
# this Debian machine, each under the name the installer gives it, so that
# compression figures are measured on executables, DLLs, licence texts and an
# HTML manual rather than on the small sample.
#
#   bench/corpus.sh FOLDER
#
# Writes TarnixFTP.exe (the program, stored as is) and the nine compressed
# elements, each at most 500,000 bytes (an element's limit), about 3.5 MB
# together; prints where every file came from. Exits 1 when a source is
# missing.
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

copy_pe() {
    local name=$1 source=$wine_pe/$2
    [ -f "$source" ] || missing "$name ($source)"
    [ "$(stat -c %s "$source")" -le "$limit" ] || { echo "corpus: $source is over $limit bytes" >&2; exit 1; }
    cp "$source" "$folder/$name"
    note "$name" "$source"
}
copy_pe TarnixFTP.exe xcopy.exe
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

# Licence texts: every common licence, one after the other.
head -c "$limit" < <(cat /usr/share/common-licenses/*) > "$folder/EULA.txt"
note EULA.txt "/usr/share/common-licenses/*"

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

# The runtime's licence: packages' copyright statements, one after the other.
copyrights=()
for package in gcc-12-base imagemagick-6-common cmake-data libc6 xz-utils wine; do
    [ -f "/usr/share/doc/$package/copyright" ] && copyrights+=("/usr/share/doc/$package/copyright")
done
[ ${#copyrights[@]} -gt 0 ] || missing AdRuntimeLicence.txt
head -c "$limit" < <(cat "${copyrights[@]}") > "$folder/AdRuntimeLicence.txt"
note AdRuntimeLicence.txt "copyright files of ${#copyrights[@]} packages"
