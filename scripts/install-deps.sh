#!/usr/bin/env bash
# Installs the Debian packages of the named lists that are not installed yet:
#   scripts/install-deps.sh [build] [run] [test]
# reads scripts/packages-build.txt, packages-run.txt and packages-test.txt; no name means all
# three. Quick when everything is there: it only asks dpkg.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=(build run test)
files=()
for list in "${lists[@]}"; do
  case $list in
    build | run | test) files+=("$here/packages-$list.txt") ;;
    *) echo "install-deps.sh: no package list '$list' (build, run, test)" >&2; exit 2 ;;
  esac
done

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "${files[@]}" | grep -v '^$')

# One question to dpkg for them all: the names that it reports as installed.
mapfile -t installed < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null |
  awk '$1 == "ii" {print $2}')
missing=()
for pkg in "${wanted[@]}"; do
  found=
  for name in "${installed[@]}"; do
    if [ "$name" = "${pkg%%:*}" ]; then found=yes; break; fi
  done
  [ -n "$found" ] || missing+=("$pkg")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
