#!/usr/bin/env bash
# Installs the program into a scratch prefix and starts the installed copy: it tells its
# version, and on a fresh program directory it takes its help table and web templates from
# PREFIX/share/zaf. The prefix lies outside the build tree and the system's data folders are
# hidden from it, so neither the build nor a package installed on this machine can stand in.
#   check_install.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
app_id=org.zafaro.Zafaro

scratch=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install"; }

share=$prefix/share
expected=(
  bin/zaf
  share/zaf/help/ZAFHelp.DB
  "share/zaf/web_templates/ZAF DiveLog webscript.html"
  "share/zaf/web_templates/ZAF TripReport webscript.html"
  "share/zaf/web_templates/ZAF Divers webscript.html"
  "share/zaf/web_templates/ZAF PictureGallery webscript.html"
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/man/man1/zaf.1.gz
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/zaf" ] || fail "bin/zaf is not executable"

# The installed menu entry, metadata and icons together, as a software centre reads them.
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate"
fi

# The menu entry starts the installed program and shows the installed icon.
entry=$share/applications/$app_id.desktop
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -n "$command" ] && [ -x "$prefix/bin/$command" ] || fail "the menu entry runs '$command', not a program in bin/"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the menu entry's icon '$icon' is not installed"

# A clean environment of its own: settings, data folders and runtime folder in the scratch
# directory, no system data folders.
export HOME=$scratch/user
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_RUNTIME_DIR=$scratch/run
export XDG_DATA_DIRS=$scratch/no-system-data
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# In a terminal without any display.
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/zaf" --version) \
  || fail "zaf --version exits with $?"
[ "$said" = "Zafaro Beta $version" ] || fail "zaf --version says '$said'"

home=$scratch/logbook
"$prefix/bin/zaf" --home "$home" >"$scratch/run.log" 2>&1 &
pid=$!
started=0
for _ in $(seq 1 600); do
  kill -0 "$pid" 2>/dev/null || { cat "$scratch/run.log"; fail "the installed program ended on its first start"; }
  if [ -f "$home/help/ZAFHelp.DB" ] && [ -f "$home/web_templates/ZAF PictureGallery webscript.html" ] \
     && [ -f "$home/data/DiveLog.DB" ]; then
    started=1
    break
  fi
  sleep 0.1
done
[ $started = 1 ] || { cat "$scratch/run.log"; fail "no help table, templates or log after 60 s"; }
# Still running once its tables are open: it got as far as the login window.
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$scratch/run.log"; fail "the installed program ended after opening its tables"; }

cmp -s "$home/help/ZAFHelp.DB" "$prefix/share/zaf/help/ZAFHelp.DB" || fail "the help table is not the installed one"
for file in "$prefix"/share/zaf/web_templates/*; do
  cmp -s "$file" "$home/web_templates/$(basename "$file")" || fail "template not copied: $(basename "$file")"
done
[ -w "$home/help/ZAFHelp.DB" ] || fail "the copied help table is read-only"
echo "installed program started from $prefix"
