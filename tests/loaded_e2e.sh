#!/usr/bin/env bash
# Runs the end-to-end tests (all but the package builds and the package tests) several times in
# a row while busy loops keep every core busy, as on a CI machine whose two cores other jobs
# share, and reports each round. Each round's CTest output is kept in BUILD_DIR/e2e-loaded/.
#
#   tests/loaded_e2e.sh [BUILD_DIR] [ROUNDS]   (defaults: build/test, 5; after `make test-build`)
#
# BUSY_LOOPS sets how many busy loops run (default: one for each core). It exits 0 when every
# round passed.
set -euo pipefail
build=$(realpath "${1:-build/test}")
rounds=${2:-5}
busy_loops=${BUSY_LOOPS:-$(nproc)}
logs="$build/e2e-loaded"
package_tests='^e2e_test_(autopkgtest|install|package|reproducible)$'
mkdir -p "$logs"

loops=()
stop_loops() {
    for pid in "${loops[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait "${loops[@]}" 2>/dev/null || true
}
trap stop_loops EXIT
for ((i = 0; i < busy_loops; i++)); do
    (while :; do :; done) &
    loops+=("$!")
done
echo "$busy_loops busy loops on $(nproc) cores; $rounds rounds; logs in $logs"

failed=0
for ((round = 1; round <= rounds; round++)); do
    log="$logs/round-$round.log"
    started=$SECONDS
    if (cd "$build" && ctest -R '^e2e_' -E "$package_tests" --output-on-failure >"$log" 2>&1); then
        verdict="passed"
    else
        verdict="FAILED"
        failed=$((failed + 1))
    fi
    for pid in "${loops[@]}"; do
        kill -0 "$pid" 2>/dev/null || { echo "a busy loop ended during round $round" >&2; exit 2; }
    done
    summary=$(grep -E 'tests passed|No tests were found' "$log" || echo "no CTest summary")
    echo "round $round: $verdict in $((SECONDS - started)) s: $summary"
    if [ "$verdict" = FAILED ]; then
        sed -n '/The following tests FAILED/,$p' "$log"
    fi
done
echo "$((rounds - failed)) of $rounds rounds passed"
[ "$failed" -eq 0 ]
