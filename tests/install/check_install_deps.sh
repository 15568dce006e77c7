#!/usr/bin/env bash
# Runs scripts/install-deps.sh as a diver who is not root, against stand-ins for dpkg-query,
# id, sudo and apt-get that record how they were called: with sudo it hands itself to sudo;
# without sudo it prints the one apt-get line and stops with an error; with nothing missing it
# does nothing. Only the stand-ins and a few plain tools are on PATH, so a real sudo or
# apt-get on this machine is never reached.
#   check_install_deps.sh INSTALL_DEPS_SCRIPT
set -euo pipefail
script=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tools=$scratch/tools
mkdir -p "$tools"
for tool in awk grep cat; do
  ln -s "$(command -v "$tool")" "$tools/$tool"
done
cat >"$tools/dpkg-query" <<'STUB'
#!/bin/bash
package=${!#}
case " $ZAF_TEST_MISSING " in *" $package "*) exit 1 ;; esac
printf 'install ok installed'
STUB
cat >"$tools/id" <<'STUB'
#!/bin/bash
echo 1000
STUB
for tool in sudo apt-get; do
  printf '#!/bin/bash\necho "$*" >>"%s/%s.calls"\n' "$scratch" "$tool" >"$tools/$tool"
done
chmod +x "$tools"/*

# case: missing packages | sudo on PATH | expected exit | expected output lines (| separated)
cases=(
  "cmake appstream|yes|0|building: cmake|appstream|Installing them needs root: asking sudo."
  "cmake appstream|no|1|apt-get install --no-install-recommends cmake appstream|sudo is not installed"
  "|no|0|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$entry"
  missing=${fields[0]} with_sudo=${fields[1]} want_status=${fields[2]}
  rm -f "$scratch"/*.calls
  path=$scratch/path
  rm -rf "$path" && mkdir "$path"
  for tool in "$tools"/*; do
    [ "$with_sudo" = no ] && [ "$(basename "$tool")" = sudo ] && continue
    ln -s "$tool" "$path/"
  done

  status=0
  output=$(ZAF_TEST_MISSING=$missing PATH=$path /bin/bash "$script" 2>&1) || status=$?
  label="missing '$missing', sudo $with_sudo"
  [ "$status" = "$want_status" ] || fail "$label: exit $status, expected $want_status; said: $output"
  for line in "${fields[@]:3}"; do
    [ -z "$line" ] && continue
    grep -qF -- "$line" <<<"$output" || fail "$label: no '$line' in: $output"
  done
  [ ! -e "$scratch/apt-get.calls" ] || fail "$label: apt-get ran without root"
  if [ -z "$missing" ]; then
    [ -z "$output" ] || fail "$label: said something with nothing to install: $output"
  fi
  if [ "$with_sudo" = yes ] && [ -n "$missing" ]; then
    [ "$(cat "$scratch/sudo.calls" 2>/dev/null)" = "-- /bin/bash $script" ] \
      || fail "$label: sudo called as '$(cat "$scratch/sudo.calls" 2>/dev/null)'"
  else
    [ ! -e "$scratch/sudo.calls" ] || fail "$label: sudo was called"
  fi
done
echo "install-deps.sh: sudo, no sudo and nothing missing as expected"
