#!/usr/bin/env bash
# Walks the sample installer on a private display (tools/run_installer.sh
# --walk) and copies the steps the README shows into docs/screenshots/, named
# by step without their numbers. Steps the walk did not reach keep their old
# image, and the script says which.
#
#   tools/refresh_readme_screenshots.sh WINDOWS_BUILD_DIR
set -u
build_dir=$(cd "${1:?usage: $0 WINDOWS_BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
shots="$(dirname "$build_dir")/screenshots"
readme_shots="$root/docs/screenshots"
steps=(welcome options licence finished product uninstall-confirm uninstall-done)

"$root/tools/run_installer.sh" --walk "$build_dir"
status=$?
mkdir -p "$readme_shots"
for step in "${steps[@]}"; do
    shot=$(find "$shots" -maxdepth 1 -name "[0-9][0-9]-$step.png" | head -n1)
    if [ -n "$shot" ]; then
        cp "$shot" "$readme_shots/$step.png"
        echo "docs/screenshots/$step.png"
    else
        echo "docs/screenshots/$step.png: not reached, left as it was" >&2
    fi
done
exit $status
