#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; only what is missing. Run as
# root it installs them at once (as CI does); otherwise it asks sudo, and without sudo it
# prints the one apt-get line to run as root and stops.
set -euo pipefail
packages=(
  # building
  cmake ninja-build g++ pkg-config ccache
  # the windows, the charts (Qt Charts needs the OpenGL headers) and the picture formats
  qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libjpeg62-turbo-dev
  # the tables, and the Paradox tables of older versions and other programs
  libsqlite3-dev sqlite3 pxlib-dev
  # talking to a sharing server: database client, file transfer, password hashes and signatures
  libmariadb-dev libcurl4-openssl-dev libsodium-dev
  # the local sharing server kit: a private database server and an FTP server
  mariadb-server python3-pyftpdlib
  # tests, benchmarks and fuzz targets
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  # the face the printed logs are laid out in, and reading printed reports back (PDF to text and pictures)
  fonts-liberation poppler-utils
  # checking the dive exchange files the program writes against their published schema
  libxml2-utils
  # the Debian package and the checks of the menu entry, its metadata and the manual page
  dpkg-dev file desktop-file-utils appstream man-db
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# Each missing package with the comment above it in the list, which says what it is for.
echo "These packages are missing:"
awk -v want=" ${missing[*]} " '
  /^packages=\(/ { inside = 1; next }
  inside && /^\)/ { exit }
  inside && /^ *#/ { sub(/^ *# */, ""); why = comment ? why " " $0 : $0; comment = 1; next }
  inside { comment = 0; sub(/#.*/, "")
           for (i = 1; i <= NF; i++) if (index(want, " " $i " ")) list[why] = list[why] " " $i
           if (!(why in seen)) { seen[why] = 1; order[++n] = why } }
  END { for (i = 1; i <= n; i++) if (order[i] in list) printf "  %s:%s\n", order[i], list[order[i]] }
' "$0"

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then
    echo "Installing them needs root: asking sudo."
    exec sudo -- "$BASH" "$0" "$@"
  fi
  echo >&2
  echo "Installing them needs root, and sudo is not installed. Run this as root:" >&2
  echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
  echo "and then the same command again." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The database server package would start a system-wide server; the kit runs its own
# private one, so keep the package scripts from starting any service.
policy=/usr/sbin/policy-rc.d
made_policy=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' >"$policy" && chmod +x "$policy" && made_policy=1
fi
trap 'if [ $made_policy = 1 ]; then rm -f "$policy"; fi' EXIT
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
