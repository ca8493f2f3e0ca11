#!/bin/sh
# Installs the Debian packages of tools/packages.txt that are not installed yet, with apt-get
# (through sudo when not root), and says which ones it installs. Installs nothing when all are
# there. --check only lists what is missing (exit 1 if anything is).
set -eu

list="$(dirname "$0")/packages.txt"
check_only=0
[ "${1:-}" = "--check" ] && check_only=1

packages=$(sed -e 's/#.*//' "$list" | tr -s ' \t' '\n\n' | grep -v '^$' || true)

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: this is not a Debian system; make sure these are installed:" $packages >&2
    exit 0
fi

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "install-deps: all $(echo $packages | wc -w) packages of tools/packages.txt are installed"
    exit 0
fi
echo "install-deps: missing:$missing"
[ "$check_only" = 1 ] && exit 1

if [ "$(id -u)" = 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "install-deps: installing needs root; run as root or install sudo" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
echo "install-deps: apt-get update"
$sudo apt-get update -q
echo "install-deps: apt-get install$missing"
# shellcheck disable=SC2086  # one word per package
$sudo apt-get install -y -q --no-install-recommends $missing
echo "install-deps: installed$missing"
