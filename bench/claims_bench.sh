#!/usr/bin/env bash
# Measures what files whose tags claim gigabytes cost lirenno-cli's plan,
# beside the same files as their taggers wrote them:
#   bench/claims_bench.sh [COPIES]   (300 copies of each kind by default)
# The good folder holds copies of tagged fixtures of tests/fixtures/formats,
# one kind each: APEv2, ASF, MP4, FLAC, WAV and ID3v2 after a cover. The
# claiming folder holds the same files with the size of the tag (the APEv2
# tag on its own, the ASF header, the ilst and its parents, the comment
# block, the INFO list, the ID3v2 tag) claiming gigabytes, each file made
# as large as it claims, sparse: all but its first bytes are holes. Prints
# the peak memory of each plan, the least of LIRENNO_BENCH_RUNS (3) runs,
# and the difference, and fails when it is more than 2 MB.
set -eu
. "$(dirname "$0")/../scripts/lib/common.sh"
cd "$LIRENNO_ROOT"
copies=${1:-300}
runs=${LIRENNO_BENCH_RUNS:-3}

install_missing || exit 1
cmake --preset release >/dev/null
cmake --build --preset release -j 3 --target lirenno-cli measure >/dev/null
mkdir -p "${LIRENNO_BENCH_DIR:=build/release}"
work=$(mktemp -d "$LIRENNO_BENCH_DIR/claims-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$copies" <<'EOF'
import os, shutil, struct, sys
work, copies = sys.argv[1], int(sys.argv[2])
formats = 'tests/fixtures/formats/'

def ape(b):  # the APEv2 tag on its own, its header claiming 4 GiB
    b = b[b.find(b'APETAGEX'):]
    struct.pack_into('<I', b, 12, 0xFFFFFFE0)
    return b, 5 << 30

def asf(b):  # the Header Object claiming 300 GB
    struct.pack_into('<Q', b, 16, 300_000_000_000)
    return b, 300_000_000_000

def mp4(b):  # moov, udta, meta and ilst claiming 4 GiB, each within its parent
    size, parent = 0xF0000000, None
    for box in (b'moov', b'udta', b'meta', b'ilst'):
        at = b.find(box) - 4
        size -= 0 if parent is None else at - parent
        struct.pack_into('>I', b, at, size)
        parent = at
    return b, 5 << 30

def flac(b):  # the VORBIS_COMMENT block claiming 16 MiB
    at = 4
    while b[at] & 0x7F != 4:
        at += 4 + int.from_bytes(b[at + 1:at + 4], 'big')
    b[at + 1:at + 4] = b'\xff\xff\xff'
    return b, 1 << 30

def wav(b):  # the INFO list claiming 4 GiB
    struct.pack_into('<I', b, b.find(b'LIST') + 4, 0xFFFFFFF0)
    return b, 5 << 30

def mp3(b):  # the ID3v2 tag claiming 256 MiB
    b[6:10] = b'\x7f\x7f\x7f\x7f'
    return b, 1 << 30

kinds = [('monkeys_audio_apev2.ape', ape), ('wma_mutagen_cover_first.wma', asf),
         ('m4a_atomicparsley_moov_last.m4a', mp4), ('flac_two_titles_more_fields.flac', flac),
         ('wav_ffmpeg_list_info.wav', wav), ('../mp3/eyed3_v23_cover_first.mp3', mp3)]
for folder in ('good', 'claiming'):
    os.makedirs(os.path.join(work, folder))
for name, claim in kinds:
    good = bytearray(open(formats + name, 'rb').read())
    bad, size = claim(bytearray(good))
    extension = os.path.splitext(name)[1]
    for i in range(copies):
        shutil.copyfile(formats + name, os.path.join(work, 'good', f'{i}{extension}'))
        with open(os.path.join(work, 'claiming', f'{i}{extension}'), 'wb') as out:
            out.write(bad)
            out.truncate(size)
EOF

# The least peak memory, in KB, of plan over a folder in runs runs.
peak() {
  local least='' s kb rc
  for _ in $(seq "$runs"); do
    read -r s kb rc < <(build/release/bench/measure build/release/cli/lirenno-cli plan --quiet --no-config "$1")
    [ "$rc" -le 1 ] || { echo "lirenno-cli plan $1 exited $rc" >&2; exit 1; }
    [ -n "$least" ] && [ "$least" -le "$kb" ] || least=$kb
  done
  echo "$least"
}
good=$(peak "$work/good")
claiming=$(peak "$work/claiming")
awk -v n="$copies" -v good="$good" -v claiming="$claiming" 'BEGIN {
  printf "%d files of each kind: plan peak %.1f MB as written, %.1f MB claiming gigabytes, %+.1f MB\n",
         n, good / 1024, claiming / 1024, (claiming - good) / 1024
  exit (claiming - good > 2048)
}'
