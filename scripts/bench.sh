#!/usr/bin/env bash
# Builds and runs the benchmarks (not part of the tests): the store and its rules, then the
# main window, each at logs of 1,000, 10,000 and 50,000 dives. Extra arguments go to both
# benchmark programs (e.g. --benchmark_filter=Post). Ends with one summary table: name,
# log size, time per operation (wall clock and processor), ratio to plain SQLite where there
# is one (in processor time), peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${ZAF_BUILD_DIR:-build}
scripts/build.sh
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/bench/bench_store" --benchmark_out="$out/store.json" --benchmark_out_format=json "$@"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_window" --benchmark_out="$out/window.json" \
  --benchmark_out_format=json "$@"
# CSV export and import of the dive log; its ratio is to a plain write or read of the file.
"$build/bench/bench_exchange" --benchmark_out="$out/exchange.json" --benchmark_out_format=json "$@"
# The web site of 1,000 dives and 200 pictures; its ratio is to reading the log raw and
# writing the same files.
"$build/bench/bench_web" --benchmark_out="$out/web.json" --benchmark_out_format=json "$@"
python3 - "$out/store.json" "$out/window.json" "$out/exchange.json" "$out/web.json" <<'PY'
import json, sys
rows = []
for path in sys.argv[1:]:
    try:
        data = json.load(open(path))
    except (OSError, ValueError):
        continue
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        name, _, size = b["name"].partition("/")
        size = size.split("/")[0]
        ratio = b.get("ratio")
        unit = b.get("time_unit", "ns")
        rows.append((name, size, "%.3f %s" % (b["real_time"], unit), "%.3f %s" % (b["cpu_time"], unit),
                     "%.2f" % ratio if ratio is not None else "-",
                     "%.1f" % b["peak_MB"] if "peak_MB" in b else "-"))
head = ("benchmark", "dives", "time/op", "cpu/op", "ratio", "peak MB")
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
line = lambda r: "  ".join(str(c).ljust(w) if i == 0 else str(c).rjust(w) for i, (c, w) in enumerate(zip(r, widths)))
print()
print(line(head))
print(line(tuple("-" * w for w in widths)))
for r in rows:
    print(line(r))
PY
