#!/usr/bin/env bash
# One hour of game time on the headless back end, as a whole process: prints the wall time it took.
# usage: bench/headless_hour.sh [path/to/haggle-street] [extra game arguments...]
# The binary defaults to build/release/haggle-street (scripts/play builds it). The run uses a fresh
# data directory, so it starts from a first launch and leaves the player's own folder alone.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/release/haggle-street}"
shift || true
if [[ ! -x "$bin" ]]; then
    echo "headless_hour: no game binary at $bin (build it first, e.g. scripts/play --version)" >&2
    exit 1
fi

data="$(mktemp -d "${TMPDIR:-/tmp}/hs-hour-XXXXXX")"
trap 'rm -rf "$data"' EXIT

start=$(date +%s.%N)
"$bin" --headless --until 3600 --data-dir "$data" "$@" >/dev/null 2>"$data/stderr" || {
    status=$?
    echo "headless_hour: the game stopped with status $status:" >&2
    tail -n 20 "$data/stderr" >&2
    exit "$status"
}
end=$(date +%s.%N)

awk -v s="$start" -v e="$end" 'BEGIN { printf "headless hour (216000 frames): %.3f s wall time\n", e - s }'
