#!/usr/bin/env bash
# Renders the program icon's PNG sizes from its SVG into assets/desktop/icons/, where they
# are kept. Run it after changing the SVG and commit the PNGs with it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZAF_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || scripts/build.sh
cmake --build "$build" --target zaf_render_icon
QT_QPA_PLATFORM=offscreen "$build/tools/render_icon/zaf_render_icon" \
  assets/desktop/icons/org.zafaro.Zafaro.svg assets/desktop/icons
