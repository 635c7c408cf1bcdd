#!/usr/bin/env bash
# Builds and refreshes docs/phonebook.png, the README's picture: the window after "노드 추가" was clicked
# three times, taken on a private Xvfb by the end-to-end test, which also checks what it shows.
# Usage: scripts/screenshot.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/install-deps.sh
scripts/build.sh build

# Written aside and moved in only when the whole run passed, so a failed run never replaces the picture.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tests/e2e/window_e2e.sh "$root/build/app/phonebook" "$root/build/tests/ListReference" "$work/phonebook.png"
mkdir -p docs
mv "$work/phonebook.png" docs/phonebook.png
echo "screenshot: saved to $root/docs/phonebook.png"
