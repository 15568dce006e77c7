#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; only what is missing.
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
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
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
fi
