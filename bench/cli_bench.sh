#!/usr/bin/env bash
# Measures lirenno-cli's plan, apply and undo beside their floors, the least
# any program must do for the same work one file at a time
# (bench/rename_floor.cpp, bench/undo_floor.cpp):
#   bench/cli_bench.sh [--million] [--slowfs] SIZE...   e.g. bench/cli_bench.sh 20000 100000
# For each SIZE a tree of SIZE tagged files is generated four times, for the
# floor, for the CLI with the format '%4 %2 - %1', for the CLI with the
# same format in named fields, for that format with the audio's {quality}
# added, and for formats that use album facts (multi, unique, the totals, the
# derived album artist, a format for compilations), which read every file
# before deciding any; each run (five, LIRENNO_BENCH_RUNS) measures plan,
# apply and undo of each, first on a cold page cache (as root the caches are
# dropped before each program), then warm. Undo puts the trees back, so the
# runs share them.
# Prints the seconds of each run and the CLI's peak memory, then for each
# size the least, the median and the largest ratio of the CLI to its floor,
# of the named format to '%4 %2 - %1', of the format with {quality} to the
# named one, and of the album formats to the named one and to the floor.
# --million adds a line for 1,000,000 small files (tags over 1/100 s of
# audio) beside 100,000 of them, the median of three runs each, and the
# apply of the album formats.
# --slowfs measures on a slow share: slowfs (../shared/tools/slowfs.c), a
# FUSE file system that makes every request cost a fixed delay and serves
# requests in parallel, mounted here for each program anew (so that no
# program finds the names of the one before in the kernel's cache), at each
# delay of LIRENNO_BENCH_SLOW_DELAYS ms (1 and 3) for each size of
# LIRENNO_BENCH_SLOW_SIZES (2000 and 10000): the medians of three runs of
# plan, apply and undo against the floors of apply and undo. It needs root
# and FUSE, and is skipped with a word without them.
# LIRENNO_BENCH_CLI_OPTIONS are given to every CLI run (e.g. "--jobs 1").
# The trees lie in build/release (LIRENNO_BENCH_DIR for another folder of the
# file system you mean to measure) and are removed afterwards.
set -eu
. "$(dirname "$0")/../scripts/lib/common.sh"
cd "$LIRENNO_ROOT"
million=false slow=false
while [ $# -gt 0 ]; do
  case $1 in
    --million) million=true ;;
    --slowfs) slow=true ;;
    *) break ;;
  esac
  shift
done
$million || $slow || [ $# -gt 0 ] || { echo "usage: bench/cli_bench.sh [--million] [--slowfs] SIZE..." >&2; exit 2; }
runs=${LIRENNO_BENCH_RUNS:-5}
read -r -a options <<<"${LIRENNO_BENCH_CLI_OPTIONS:-}"

# FUSE for the slow share alone: the tests never mount one.
if $slow; then install_missing fuse3 libfuse3-dev || exit 1; else install_missing || exit 1; fi
cmake --preset release >/dev/null
cmake --build --preset release -j 3 --target lirenno-cli lirenno-cli-files make_bench_tree rename_floor undo_floor measure >/dev/null
bench=build/release/bench
mkdir -p "${LIRENNO_BENCH_DIR:=build/release}"
work=$(mktemp -d "$LIRENNO_BENCH_DIR/cli-bench.XXXXXX")
mounted=
# A mount left behind would outlive the benchmark: it goes first.
leave() {
  if [ -n "$mounted" ]; then fusermount3 -u "$mounted" 2>/dev/null || umount -l "$mounted"; fi
  rm -rf "$work"
}
trap leave EXIT
trap 'exit 130' INT TERM
cmake --install build/release --prefix "$work/prefix" --strip >/dev/null
cli=$work/prefix/bin/lirenno-cli

cold=true
if ! { sync && echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null; then
  echo "The page cache cannot be dropped here (it needs root): warm runs only." >&2
  cold=false
fi
drop() { if [ "$1" = cold ]; then sync && echo 3 >/proc/sys/vm/drop_caches; fi; }

# Silence as the audio of every file, SECONDS long; the Ogg template carries
# comments of the widths the generator writes, the FLAC template flac's own
# VORBIS_COMMENT block, which the generator replaces.
templates() {  # templates FOLDER SAMPLES
  local folder=$1 samples=$2
  mkdir -p "$folder"
  silence() { head -c $((2 * samples)) /dev/zero; }
  silence | lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m m -b 32 - "$folder/audio.mp3" 2>/dev/null
  silence | oggenc --quiet -r -R 44100 -C 1 -B 16 -t "Title 000000" -a "Artist 0000" \
    -l "Album 0000" -N 000 -o "$folder/template.ogg" -
  silence | ffmpeg -nostdin -v error -f s16le -ar 44100 -ac 1 -i - -c:a aac -b:a 32k \
    -map_metadata -1 -fflags +bitexact -flags +bitexact "$folder/template.m4a"
  silence | flac --silent --force-raw-format --endian=little --sign=signed --channels=1 --bps=16 \
    --sample-rate=44100 -o "$folder/template.flac" -
}
tree() {  # tree TEMPLATES DIR SIZE: prints the layout
  "$bench/make_bench_tree" "$1/audio.mp3" "$1/template.ogg" "$1/template.m4a" "$1/template.flac" "$2" "$3"
}

# measure VAR COMMAND...: runs it, sets VAR to its seconds and VAR_kb to its
# peak memory; a failed run ends the benchmark, its figures would be of
# something else.
measure() {
  local var=$1 s kb rc
  shift
  read -r s kb rc < <("$bench/measure" "$@")
  if [ "$rc" != 0 ]; then
    echo "$* ended with $rc" >&2
    exit 1
  fi
  printf -v "$var" %s "$s"
  printf -v "${var}_kb" %s "$kb"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
count() { find "$@" -name 'file_*' | wc -l; }
summary() {  # summary SIZE WHAT RATIO...
  local size=$1 what=$2
  shift 2
  printf '%s\n' "$@" | sort -n | awk -v n="$size" -v w="$what" \
    '{ r[NR] = $1 } END { printf "%8d %-26s min %s, median %s, max %s\n", n, w, r[1], r[int((NR + 1) / 2)], r[NR] }'
}

format='%4 %2 - %1'
named='{track} {artist} - {title}'
quality='{track} {artist} - {title} [{quality}]'
# The album facts: a format for albums and one for compilations.
albums=(--format '<{disc:multi}->{track} {albumartist|artist} - {album:unique} - <{artist:multi} - >{title}'
  --compilation-format '{compilation} <{disctotal}-><{tracktotal} >{artist} - {title}')
# One pass of plan, apply and undo over the three trees, cold or warm;
# sets the seconds, the memory and the ratios.
pass() {  # pass MODE
  local mode=$1
  if [ "$mode" = warm ]; then  # each tree read once by its own program
    "$bench/rename_floor" --plan "$work/floor" "$work/layout"
    "$cli" plan --quiet "${options[@]}" --format "$format" "$work/cli" >/dev/null
    "$cli" plan --quiet "${options[@]}" --format "$named" "$work/named" >/dev/null
    "$cli" plan --quiet "${options[@]}" --format "$quality" "$work/quality" >/dev/null
    "$cli" plan --quiet "${options[@]}" "${albums[@]}" "$work/albums" >/dev/null
  fi
  drop "$mode"; measure plan_floor "$bench/rename_floor" --plan "$work/floor" "$work/layout"
  drop "$mode"; measure plan_cli "$cli" plan --quiet "${options[@]}" --format "$format" "$work/cli"
  drop "$mode"; measure apply_floor "$bench/rename_floor" "$work/floor" "$work/layout" "$work/done"
  drop "$mode"; measure apply_cli "$cli" apply --quiet "${options[@]}" --format "$format" \
    --journal "$work/journal" "$work/cli"
  drop "$mode"; measure apply_named "$cli" apply --quiet "${options[@]}" --format "$named" \
    --journal "$work/named.journal" "$work/named"
  drop "$mode"; measure apply_quality "$cli" apply --quiet "${options[@]}" --format "$quality" \
    --journal "$work/quality.journal" "$work/quality"
  drop "$mode"; measure apply_albums "$cli" apply --quiet "${options[@]}" "${albums[@]}" \
    --journal "$work/albums.journal" "$work/albums"
  left=$(count "$work/floor" "$work/cli" "$work/named" "$work/quality" "$work/albums")
  [ "$left" = 0 ] || { echo "$left files not renamed" >&2; exit 1; }
  drop "$mode"; measure undo_floor "$bench/undo_floor" "$work/done"
  drop "$mode"; measure undo_cli "$cli" undo --quiet "$work/journal"
  "$cli" undo --quiet "$work/named.journal" >/dev/null
  "$cli" undo --quiet "$work/quality.journal" >/dev/null
  "$cli" undo --quiet "$work/albums.journal" >/dev/null
  back=$(count "$work/floor" "$work/cli" "$work/named" "$work/quality" "$work/albums")
  [ "$back" = $((5 * size)) ] || { echo "$back of $((5 * size)) files back" >&2; exit 1; }
  rm -f "$work/done" "$work/journal" "$work/named.journal" "$work/quality.journal" "$work/albums.journal"
  eval "${mode}_plan+=($(ratio "$plan_cli" "$plan_floor"))"
  eval "${mode}_apply+=($(ratio "$apply_cli" "$apply_floor"))"
  eval "${mode}_undo+=($(ratio "$undo_cli" "$undo_floor"))"
  eval "${mode}_named+=($(ratio "$apply_named" "$apply_cli"))"
  eval "${mode}_quality+=($(ratio "$apply_quality" "$apply_named"))"
  eval "${mode}_albums+=($(ratio "$apply_albums" "$apply_named"))"
  eval "${mode}_albumsfloor+=($(ratio "$apply_albums" "$apply_floor"))"
  for kb in "$plan_cli_kb" "$apply_cli_kb" "$apply_named_kb" "$apply_quality_kb" "$apply_albums_kb" "$undo_cli_kb"; do
    [ "$kb" -le "$peak_kb" ] || peak_kb=$kb
  done
  printf '%8d %4d %-4s %7.3f %7.3f %5s  %7.3f %7.3f %5s %7.3f %5s %7.3f %5s %7.3f %5s  %7.3f %7.3f %5s %7.1f MB\n' \
    "$size" "$run" "$mode" "$plan_floor" "$plan_cli" "$(ratio "$plan_cli" "$plan_floor")" \
    "$apply_floor" "$apply_cli" "$(ratio "$apply_cli" "$apply_floor")" \
    "$apply_named" "$(ratio "$apply_named" "$apply_cli")" \
    "$apply_quality" "$(ratio "$apply_quality" "$apply_named")" \
    "$apply_albums" "$(ratio "$apply_albums" "$apply_named")" \
    "$undo_floor" "$undo_cli" "$(ratio "$undo_cli" "$undo_floor")" \
    "$(awk -v a="$plan_cli_kb" -v b="$apply_cli_kb" -v c="$apply_named_kb" -v d="$undo_cli_kb" -v e="$apply_quality_kb" -v f="$apply_albums_kb" \
        'BEGIN { m = a; if (b > m) m = b; if (c > m) m = c; if (d > m) m = d; if (e > m) m = e; if (f > m) m = f; print m / 1024 }')"
}

modes=warm
$cold && modes="cold warm"
if [ $# -gt 0 ]; then
  templates "$work/templates" 44100
  echo "seconds; ratios are the CLI's to its floor's, named the named format's to '$format',"
  echo "quality the format with {quality}'s to the named one, albums the album formats' to the named one"
  printf '%8s %4s %-4s %7s %7s %5s  %7s %7s %5s %7s %5s %7s %5s %7s %5s  %7s %7s %5s %10s\n' files run mode \
    "plan fl" "plan" ratio "apply f" "apply" ratio named ratio quality ratio albums ratio "undo fl" "undo" ratio "peak"
fi
for size in "$@"; do
  for copy in floor cli named quality albums; do tree "$work/templates" "$work/$copy" "$size" >"$work/layout"; done
  cold_plan=() cold_apply=() cold_undo=() cold_named=() cold_quality=() cold_albums=() cold_albumsfloor=()
  warm_plan=() warm_apply=() warm_undo=() warm_named=() warm_quality=() warm_albums=() warm_albumsfloor=()
  peak_kb=0
  for run in $(seq "$runs"); do
    for mode in $modes; do pass "$mode"; done
  done
  for mode in $modes; do
    for what in plan apply undo; do
      eval "summary $size '$mode $what ratio' \"\${${mode}_${what}[@]}\""
    done
    eval "summary $size '$mode named/%N ratio' \"\${${mode}_named[@]}\""
    eval "summary $size '$mode quality/named ratio' \"\${${mode}_quality[@]}\""
    eval "summary $size '$mode albums/named ratio' \"\${${mode}_albums[@]}\""
    eval "summary $size '$mode albums/floor ratio' \"\${${mode}_albumsfloor[@]}\""
  done
  awk -v n="$size" -v kb="$peak_kb" 'BEGIN { printf "%8d peak memory of the CLI      %.1f MB\n", n, kb / 1024 }'
  rm -rf "$work/floor" "$work/cli" "$work/named" "$work/quality" "$work/albums" "$work/layout"
done

# A million small files beside 100,000 of them, warm: the CLI alone, the
# median of three runs, its time for ten times the files and its memory.
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
if $million; then
  templates "$work/small" 441
  echo "small files, warm, the median of three runs: seconds and the largest peak memory of the CLI"
  for size in 100000 1000000; do
    tree "$work/small" "$work/million" "$size" >/dev/null
    "$cli" plan --quiet "${options[@]}" --format "$format" "$work/million" >/dev/null
    plans=() applies=() undos=() albumses=() plan_peak=0 apply_peak=0 undo_peak=0 albums_peak=0
    for round in 1 2 3; do
      measure plan "$cli" plan --quiet "${options[@]}" --format "$format" "$work/million"
      measure apply "$cli" apply --quiet "${options[@]}" --format "$format" --journal "$work/journal" "$work/million"
      measure undo "$cli" undo --quiet "$work/journal"
      measure album_apply "$cli" apply --quiet "${options[@]}" "${albums[@]}" --journal "$work/albums.journal" "$work/million"
      "$cli" undo --quiet "$work/albums.journal" >/dev/null
      back=$(count "$work/million")
      [ "$back" = "$size" ] || { echo "$back of $size small files back" >&2; exit 1; }
      rm -f "$work/journal" "$work/albums.journal"
      plans+=("$plan") applies+=("$apply") undos+=("$undo") albumses+=("$album_apply")
      [ "$plan_kb" -le "$plan_peak" ] || plan_peak=$plan_kb
      [ "$apply_kb" -le "$apply_peak" ] || apply_peak=$apply_kb
      [ "$undo_kb" -le "$undo_peak" ] || undo_peak=$undo_kb
      [ "$album_apply_kb" -le "$albums_peak" ] || albums_peak=$album_apply_kb
    done
    read -r plan apply undo albums_s <<<"$(median "${plans[@]}") $(median "${applies[@]}") $(median "${undos[@]}") $(median "${albumses[@]}")"
    printf '%8d small: plan %7.2f s %6.1f MB, apply %7.2f s %6.1f MB, undo %7.2f s %6.1f MB, albums %7.2f s %6.1f MB' "$size" \
      "$plan" "$(awk -v k="$plan_peak" 'BEGIN { print k / 1024 }')" \
      "$apply" "$(awk -v k="$apply_peak" 'BEGIN { print k / 1024 }')" \
      "$undo" "$(awk -v k="$undo_peak" 'BEGIN { print k / 1024 }')" \
      "$albums_s" "$(awk -v k="$albums_peak" 'BEGIN { print k / 1024 }')"
    if [ "$size" = 100000 ]; then
      read -r base_plan base_apply base_undo base_albums <<<"$plan $apply $undo $albums_s"
      echo
    else
      printf ', times 100000: plan %s, apply %s, undo %s, albums %s\n' "$(ratio "$plan" "$base_plan")" \
        "$(ratio "$apply" "$base_apply")" "$(ratio "$undo" "$base_undo")" "$(ratio "$albums_s" "$base_albums")"
    fi
    rm -rf "$work/million"
  done
fi

# The slow share: the trees lie in a folder of the local disk, and every
# program reaches them through slowfs, mounted for it alone.
slow_mount() {  # slow_mount DELAY_US
  "$work/slowfs" "$work/share" "$work/slow" --delay-us="$1" -o max_threads=64
  mounted=$work/slow
}
slow_umount() {
  fusermount3 -u "$work/slow"
  mounted=
}
slow_measure() {  # slow_measure VAR DELAY_US COMMAND...
  local var=$1 delay=$2
  shift 2
  slow_mount "$delay"
  measure "$var" "$@"
  slow_umount
}
if $slow; then
  shared=${LIRENNO_SHARED_DIR:-$LIRENNO_ROOT/../shared}
  if [ "$(id -u)" -ne 0 ] || [ ! -e /dev/fuse ] || ! command -v fusermount3 >/dev/null; then
    echo "slowfs: no run on a slow share here (it needs root, /dev/fuse and fusermount3)"
    slow=false
  elif ! cc -O2 -Wall -o "$work/slowfs" "$shared/tools/slowfs.c" $(pkg-config --cflags --libs fuse3) -lpthread; then
    echo "slowfs: $shared/tools/slowfs.c does not build here: no run on a slow share"
    slow=false
  fi
fi
if $slow; then
  [ -d "$work/templates" ] || templates "$work/templates" 44100
  mkdir -p "$work/share" "$work/slow"
  echo "on slowfs, the median of three runs, seconds; ratios to the floor of apply (plan and apply) and of undo"
  printf '%8s %6s %8s %8s %5s %8s %5s %8s %8s %5s\n' files delay "apply fl" plan ratio apply ratio \
    "undo fl" undo ratio
  for size in ${LIRENNO_BENCH_SLOW_SIZES:-2000 10000}; do
    for copy in floor cli; do tree "$work/templates" "$work/share/$copy" "$size" >"$work/layout"; done
    for ms in ${LIRENNO_BENCH_SLOW_DELAYS:-1 3}; do
      delay=$((ms * 1000))
      floors=() plans=() applies=() undo_floors=() undos=()
      for round in 1 2 3; do
        slow_measure plan "$delay" "$cli" plan --quiet "${options[@]}" --format "$format" "$work/slow/cli"
        slow_measure apply_floor "$delay" "$bench/rename_floor" "$work/slow/floor" "$work/layout" "$work/done"
        slow_measure apply "$delay" "$cli" apply --quiet "${options[@]}" --format "$format" \
          --journal "$work/journal" "$work/slow/cli"
        left=$(count "$work/share/floor" "$work/share/cli")
        [ "$left" = 0 ] || { echo "$left files not renamed on slowfs" >&2; exit 1; }
        slow_measure undo_floor "$delay" "$bench/undo_floor" "$work/done"
        slow_measure undo "$delay" "$cli" undo --quiet "$work/journal"
        back=$(count "$work/share/floor" "$work/share/cli")
        [ "$back" = $((2 * size)) ] || { echo "$back of $((2 * size)) files back on slowfs" >&2; exit 1; }
        rm -f "$work/done" "$work/journal"
        floors+=("$apply_floor") plans+=("$plan") applies+=("$apply") undo_floors+=("$undo_floor") undos+=("$undo")
      done
      read -r apply_floor plan apply undo_floor undo <<<"$(median "${floors[@]}") $(median "${plans[@]}") \
$(median "${applies[@]}") $(median "${undo_floors[@]}") $(median "${undos[@]}")"
      printf '%8d %3d ms %8.2f %8.2f %5s %8.2f %5s %8.2f %8.2f %5s\n' "$size" "$ms" "$apply_floor" \
        "$plan" "$(ratio "$plan" "$apply_floor")" "$apply" "$(ratio "$apply" "$apply_floor")" \
        "$undo_floor" "$undo" "$(ratio "$undo" "$undo_floor")"
    done
    rm -rf "$work/share/floor" "$work/share/cli" "$work/layout"
  done
fi
