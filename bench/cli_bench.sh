#!/usr/bin/env bash
# Measures `lirenno-cli apply` beside its floor, the least any program must do
# for the same work (bench/rename_floor.cpp): for each SIZE a tree of SIZE
# tagged files is generated twice, one copy for each, and both run in turn.
#   bench/cli_bench.sh SIZE...        e.g. bench/cli_bench.sh 10000 100000
# Prints seconds for each, their ratio and the CLI's peak memory. The trees
# lie in build/release (LIRENNO_BENCH_DIR for another folder of the same
# file system kind you mean to measure) and are removed afterwards.
set -eu
. "$(dirname "$0")/../scripts/lib/common.sh"
cd "$LIRENNO_ROOT"
[ $# -gt 0 ] || { echo "usage: bench/cli_bench.sh SIZE..." >&2; exit 2; }

install_missing || exit 1
cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target lirenno-cli make_bench_tree rename_floor measure >/dev/null
bench=build/release/bench
mkdir -p "${LIRENNO_BENCH_DIR:=build/release}"
work=$(mktemp -d "$LIRENNO_BENCH_DIR/cli-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install build/release --prefix "$work/prefix" --strip >/dev/null
cli=$work/prefix/bin/lirenno-cli

# One second of silence as the audio of every file; the Ogg template carries
# comments of the widths the generator writes.
head -c 88200 /dev/zero | lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m m -b 32 - \
  "$work/audio.mp3" 2>/dev/null
head -c 88200 /dev/zero | oggenc --quiet -r -R 44100 -C 1 -B 16 -t "Title 000000" -a "Artist 0000" \
  -l "Album 0000" -N 00 -o "$work/template.ogg" -

printf '%8s %10s %10s %7s %12s\n' files "floor s" "cli s" ratio "cli max RSS"
for size in "$@"; do
  for copy in floor cli; do
    "$bench/make_bench_tree" "$work/audio.mp3" "$work/template.ogg" "$work/$copy" "$size"
  done
  sync
  read -r floor_s _ floor_rc < <("$bench/measure" "$bench/rename_floor" "$work/floor")
  read -r cli_s cli_kb cli_rc < <("$bench/measure" "$cli" apply --quiet --format '%4 %2 - %1' \
                                    --journal "$work/journal" "$work/cli")
  # Every file must have been renamed, or the figures measure something else.
  left=$(find "$work/cli" -name 'file_*' | wc -l)
  if [ "$floor_rc" != 0 ] || [ "$cli_rc" != 0 ] || [ "$left" != 0 ]; then
    echo "$size files: floor exit $floor_rc, cli exit $cli_rc, $left files not renamed" >&2
    exit 1
  fi
  awk -v n="$size" -v f="$floor_s" -v c="$cli_s" -v kb="$cli_kb" \
    'BEGIN { printf "%8d %10.3f %10.3f %7.2f %9.1f MB\n", n, f, c, c / f, kb / 1024 }'
  rm -rf "$work/floor" "$work/cli" "$work/journal"
done
