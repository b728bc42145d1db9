#!/usr/bin/env bash
# Measures `lirenno-cli apply` beside its floor, the least any program must do
# for the same work (bench/rename_floor.cpp): for each SIZE a tree of SIZE
# tagged files is generated twice, one copy for each, and both run in turn,
# five times (LIRENNO_BENCH_RUNS).
#   bench/cli_bench.sh SIZE...        e.g. bench/cli_bench.sh 10000 100000
# Prints seconds for each run, their ratio and the CLI's peak memory, then
# the least, the median and the largest ratio of each size. The trees lie in
# build/release (LIRENNO_BENCH_DIR for another folder of the same file system
# kind you mean to measure) and are removed afterwards.
set -eu
. "$(dirname "$0")/../scripts/lib/common.sh"
cd "$LIRENNO_ROOT"
[ $# -gt 0 ] || { echo "usage: bench/cli_bench.sh SIZE..." >&2; exit 2; }
runs=${LIRENNO_BENCH_RUNS:-5}

install_missing || exit 1
cmake --preset release >/dev/null
cmake --build --preset release -j 3 --target lirenno-cli make_bench_tree rename_floor undo_floor measure >/dev/null
bench=build/release/bench
mkdir -p "${LIRENNO_BENCH_DIR:=build/release}"
work=$(mktemp -d "$LIRENNO_BENCH_DIR/cli-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install build/release --prefix "$work/prefix" --strip >/dev/null
cli=$work/prefix/bin/lirenno-cli

# One second of silence as the audio of every file; the Ogg template carries
# comments of the widths the generator writes, the FLAC template flac's own
# VORBIS_COMMENT block, which the generator replaces.
silence() { head -c 88200 /dev/zero; }
silence | lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m m -b 32 - "$work/audio.mp3" 2>/dev/null
silence | oggenc --quiet -r -R 44100 -C 1 -B 16 -t "Title 000000" -a "Artist 0000" \
  -l "Album 0000" -N 000 -o "$work/template.ogg" -
silence | ffmpeg -nostdin -v error -f s16le -ar 44100 -ac 1 -i - -c:a aac -b:a 32k \
  -map_metadata -1 -fflags +bitexact -flags +bitexact "$work/template.m4a"
silence | flac --silent --force-raw-format --endian=little --sign=signed --channels=1 --bps=16 \
  --sample-rate=44100 -o "$work/template.flac" -

printf '%8s %4s %10s %10s %7s %12s %11s %11s %7s\n' files run "floor s" "cli s" ratio "cli max RSS" \
  "undo fl. s" "undo s" ratio
summary() {  # summary SIZE WHAT RATIO...
  local size=$1 what=$2
  shift 2
  printf '%s\n' "$@" | sort -n | awk -v n="$size" -v w="$what" \
    '{ r[NR] = $1 } END { printf "%8d %s ratio min %s, median %s, max %s\n", n, w, r[1], r[int((NR + 1) / 2)], r[NR] }'
}
for size in "$@"; do
  ratios=()
  undo_ratios=()
  for run in $(seq "$runs"); do
    for copy in floor cli; do
      "$bench/make_bench_tree" "$work/audio.mp3" "$work/template.ogg" "$work/template.m4a" "$work/template.flac" \
        "$work/$copy" "$size" >"$work/layout"
    done
    sync
    read -r floor_s _ floor_rc < <("$bench/measure" "$bench/rename_floor" "$work/floor" "$work/layout" \
                                    "$work/done")
    read -r cli_s cli_kb cli_rc < <("$bench/measure" "$cli" apply --quiet --format '%4 %2 - %1' \
                                      --journal "$work/journal" "$work/cli")
    # Every file must have been renamed, or the figures measure something else.
    left=$(find "$work/cli" "$work/floor" -name 'file_*' | wc -l)
    if [ "$floor_rc" != 0 ] || [ "$cli_rc" != 0 ] || [ "$left" != 0 ]; then
      echo "$size files: floor exit $floor_rc, cli exit $cli_rc, $left files not renamed" >&2
      exit 1
    fi
    ratios+=("$(awk -v f="$floor_s" -v c="$cli_s" 'BEGIN { printf "%.2f", c / f }')")
    # Undo: the same renames back, the floor from its list, the CLI from its journal.
    sync
    read -r undo_floor_s _ undo_floor_rc < <("$bench/measure" "$bench/undo_floor" "$work/done")
    read -r undo_s _ undo_rc < <("$bench/measure" "$cli" undo --quiet "$work/journal")
    back=$(find "$work/cli" "$work/floor" -name 'file_*' | wc -l)
    if [ "$undo_floor_rc" != 0 ] || [ "$undo_rc" != 0 ] || [ "$back" != $((2 * size)) ]; then
      echo "$size files: undo floor exit $undo_floor_rc, undo exit $undo_rc, $back of $((2 * size)) back" >&2
      exit 1
    fi
    undo_ratios+=("$(awk -v f="$undo_floor_s" -v c="$undo_s" 'BEGIN { printf "%.2f", c / f }')")
    awk -v n="$size" -v r="$run" -v f="$floor_s" -v c="$cli_s" -v kb="$cli_kb" -v ratio="${ratios[-1]}" \
      -v uf="$undo_floor_s" -v u="$undo_s" -v uratio="${undo_ratios[-1]}" \
      'BEGIN { printf "%8d %4d %10.3f %10.3f %7s %9.1f MB %11.3f %11.3f %7s\n", n, r, f, c, ratio, kb / 1024, uf, u, uratio }'
    rm -rf "$work/floor" "$work/cli" "$work/journal" "$work/done"
  done
  summary "$size" apply "${ratios[@]}"
  summary "$size" undo "${undo_ratios[@]}"
done
