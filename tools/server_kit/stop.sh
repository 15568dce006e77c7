#!/usr/bin/env bash
# Stops the local sharing server kit started by start.sh; its data stays in KITDIR.
#
#   tools/server_kit/stop.sh [KITDIR]
set -uo pipefail
kit_source=$(cd "$(dirname "$0")" && pwd)
kitdir=${1:-${XDG_DATA_HOME:-$HOME/.local/share}/zaf-server}
[ -d "$kitdir" ] || exit 0
kitdir=$(cd "$kitdir" && pwd)
for part in web ftp; do
  if [ -x "$kit_source/$part/stop.sh" ]; then
    "$kit_source/$part/stop.sh" "$kitdir" || true
  fi
done
"$kit_source/database/stop.sh" "$kitdir"
