#!/usr/bin/env bash
# The Debian package trusts the publisher's update key and never the development key: the
# package script refuses to build without a release key (unless asked for a program that
# installs no upgrades), and refuses a malformed key or the development key. It runs on a
# copy of the script whose dependency installer and cmake only note that they were called.
#   check_package_key.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree=$scratch/tree
mkdir -p "$tree/scripts" "$tree/tools/sign_update/development_key" "$scratch/bin"
cp "$source_dir/scripts/package.sh" "$tree/scripts/"
cp "$source_dir/tools/sign_update/development_key/update_key.public" "$tree/tools/sign_update/development_key/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps.sh"
printf '#!/bin/sh\necho "$*" >>"%s/cmake.log"\nexit 1\n' "$scratch" >"$scratch/bin/cmake"
chmod +x "$tree/scripts/install-deps.sh" "$scratch/bin/cmake"

development=$(tr -d '[:space:]' <"$source_dir/tools/sign_update/development_key/update_key.public")
release=$(od -An -tx1 -N32 /dev/urandom | tr -d ' \n')

# run KEY ARGS...: runs the package script with ZAF_RELEASE_PUBLIC_KEY=KEY; sets status, said
# (both outputs) and configured (the cmake command line, empty when cmake was not reached).
run() {
  local key=$1
  shift
  rm -f "$scratch/cmake.log"
  status=0
  said=$(cd "$tree" && PATH="$scratch/bin:$PATH" ZAF_PACKAGE_BUILD_DIR="$scratch/build" \
         ZAF_RELEASE_PUBLIC_KEY="$key" scripts/package.sh "$@" 2>&1) || status=$?
  configured=$(cat "$scratch/cmake.log" 2>/dev/null || true)
}

# Refused before anything is built.
while IFS='|' read -r what key args; do
  # shellcheck disable=SC2086
  run "$key" $args
  [ "$status" -ne 0 ] || fail "$what: the script succeeded"
  [ -z "$configured" ] || fail "$what: the build was configured: $configured"
  [[ $said == *ZAF_RELEASE_PUBLIC_KEY* ]] || fail "$what: does not say what to give: $said"
done <<CASES
no key||
the development key|$development|
the development key in capitals|${development^^}|
a malformed key|${release:0:63}|
a key on the cmake line instead|| -DZAF_UPDATE_PUBLIC_KEY=$release
CASES

run "$release"
[[ $configured == *"-DZAF_UPDATE_PUBLIC_KEY=$release"* ]] || fail "the release key is not built in: $configured"

run "" --without-upgrades
[[ " $configured " == *" -DZAF_UPDATE_PUBLIC_KEY= "* ]] || fail "--without-upgrades builds with a key: $configured"
[[ $said == *"installs no program upgrades"* ]] || fail "--without-upgrades does not say so: $said"
echo "the package script takes only a release key"
