#!/usr/bin/env bash
# Runs the unit tests (CTest label "unit") under home folders of several path lengths and with
# environments of several sizes. The sanitizer runtime's behaviour depends on where memory lands,
# and both shift the process's memory layout; a test that passes only in one layout fails here.
#
#   tests/varied_environments.sh [BUILD_DIR]    (default: build/test, after `make test`)
set -euo pipefail
build=$(realpath "${1:-build/test}")
scratch=$(mktemp -d /tmp/lindenmere-env.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

homes=("/root" "$scratch/h" "$scratch/$(printf 'home%.0s' {1..12})"
       "$scratch/$(printf 'a-much-longer-home-folder-name%.0s' {1..6})")
# Extra environment in bytes: none, a little, a typical desktop session, a crowded one.
pads=(0 300 4000 30000)

failed=0
for home in "${homes[@]}"; do
    mkdir -p "$home"
    for pad in "${pads[@]}"; do
        filler=$(head -c "$pad" /dev/zero | tr '\0' x)
        label="HOME=$home (${#home} chars), $pad extra bytes of environment"
        if (cd "$build" && HOME="$home" LINDENMERE_ENV_PADDING="$filler" \
                ctest -L unit -j "$(nproc)" --output-on-failure >"$scratch/log" 2>&1); then
            echo "passed: $label"
        else
            echo "FAILED: $label"
            tail -n 40 "$scratch/log"
            failed=1
        fi
    done
done
exit $failed
