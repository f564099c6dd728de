#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors and runs every test through the
# CMake presets: the release build (both executables, all tests), an AddressSanitizer + UBSan
# build, a ThreadSanitizer build of the serial tests, and a short run of each fuzz target
# (each from the seeds the test fixtures write). Every stage runs, whatever the ones before
# it came to; the end lists how each stage ended, and the status is non-zero when any failed.
#   QX_BUILD_JOBS   parallel compile jobs (default: every core, $(nproc))
set -euo pipefail
[ $# -eq 0 ] || { echo "usage: $0   (QX_BUILD_JOBS=N sets the compile jobs)" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/build-jobs.sh
bash scripts/install-deps.sh build test fuzz
# A missing outside reference tool fails the object-file round trips instead of skipping them.
export QX_REQUIRE_TOOLS=1

build() {  # preset [targets...]
  local preset=$1; shift
  cmake --preset "$preset" >/dev/null || return
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" -j "$jobs" --target "$@"
  else
    cmake --build --preset "$preset" -j "$jobs"
  fi
}

passed=0
failed=0
outcome=""  # how the stage that ran last ended
run_ctest() {  # preset: runs its tests and adds their counts to the totals
  local log rc=0 line total bad
  log=$(mktemp)
  ctest --preset "$1" -j "$(nproc)" 2>&1 | tee "$log" || rc=$?
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  rm -f "$log"
  if [ -n "$line" ]; then
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    outcome="$((total - bad)) of $total tests passed"
  else
    outcome="no test count (ctest status $rc)"
  fi
  return "$rc"
}

built_whole() {  # preset: what its build must have made besides the tests
  [ "$1" != release ] || { test -x build/release/app/qx740vrd && test -x build/release/app/qx740vrd-zh; }
}

# Each stage is a build and its tests; its line in the summary says which of them failed.
summary=()
stages_failed=0
stage() {  # title preset [targets...]
  local title=$1 preset=$2; shift 2
  echo "== $title"
  outcome=""
  if ! build "$preset" "$@"; then
    summary+=("FAILED  $title: the build failed, no test ran")
    stages_failed=$((stages_failed + 1))
  elif ! built_whole "$preset"; then
    summary+=("FAILED  $title: an executable is missing after the build")
    stages_failed=$((stages_failed + 1))
  elif run_ctest "$preset"; then
    summary+=("passed  $title: $outcome")
  else
    summary+=("FAILED  $title: $outcome")
    stages_failed=$((stages_failed + 1))
  fi
}

fuzz_targets=(write_fuzz_seeds)
for src in tests/fuzz/fuzz_*.cpp; do fuzz_targets+=("$(basename "$src" .cpp)"); done

stage "release build (English and Chinese executables, tests)" release
stage "AddressSanitizer + UBSan build" asan
stage "ThreadSanitizer build of the serial tests" tsan serial_tests
stage "fuzz targets, a short run each" fuzz "${fuzz_targets[@]}"

echo "== summary"
printf '%s\n' "${summary[@]}"
echo "$passed tests passed, $failed failed"
if [ "$stages_failed" -ne 0 ]; then
  echo "$stages_failed of ${#summary[@]} stages failed"
  exit 1
fi
echo "== all stages passed"
