#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UBSan) in build-fuzz and runs
# each for SECONDS (default 60) over a copy of its seed corpus. Fails when a target finds a
# crash or a broken check; the input that did it is kept under build-fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${ZAF_FUZZ_BUILD_DIR:-build-fuzz}

scripts/install-deps.sh
# Read the whole list: grep -q would stop early and fail the pipe.
if ! dpkg -L libclang-rt-14-dev 2>/dev/null | grep 'libclang_rt.fuzzer-x86_64.a' >/dev/null; then
  echo "the libFuzzer runtime (libclang-rt-14-dev) is missing" >&2
  exit 1
fi

if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja "${launcher[@]}"
fi
cmake --build "$build" -j2

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

# AddressSanitizer keeps freed memory out of use for a while to catch use after free (256 MB
# by default). Memory leaving that quarantine returns to the allocator's lists of its size,
# never to the system; as the fuzzer's inputs grow longer the sizes in use drift, and resident
# memory grows though nothing is held: the filter target passed 550 MB after 400,000 runs and
# the date target 450 MB after 66,000, both still growing, while the filter target without
# the quarantine stays at 47 MB. 16 MB still spans many runs of any target (a run frees far
# less); with it the filter target peaked at 106 MB over 350,000 runs and the date target at
# 90 MB over 213,000.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}
# The table file targets write and sync a file at every run: in memory that costs nothing,
# on a busy disk a sync can outlast the time-out.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

failed=()
for target in "${targets[@]}"; do
  work="$build/work/$target"
  artifacts="$build/artifacts/$target/"
  rm -rf "$work"
  mkdir -p "$work" "$artifacts"
  cp -r "fuzz/corpus/$target/." "$work/"
  log="$build/$target.log"
  echo "== $target: ${seconds}s"
  if "$build/${target}_fuzzer" "$work" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$artifacts" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || true
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
  else
    echo "!! $target failed; the input is under $artifacts" >&2
    grep -E 'ERROR|check failed|SUMMARY|Test unit written' "$log" >&2 || tail -n 30 "$log" >&2
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: ${#targets[@]} targets ran ${seconds}s each without a fault"
