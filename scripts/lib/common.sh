# Shared by scripts/test and scripts/run: installing what is missing, and a
# private X screen for machines without a display.

LIRENNO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian packages the builds and tests need; wine32 is the 32-bit Wine and
# fonts-wine its own fonts (copied into each prefix), clang with its run-time
# libraries builds the fuzzers; dpkg-dev finds the .deb's dependencies;
# python3 checks lirenno-cli's JSON; pkg-config and libtag1-dev give TagLib to
# the test that reads the format fixtures with it, libutf8proc-dev utf8proc to
# the test that checks NFC and case folding with it; ffmpeg's ffprobe and
# python3-mutagen read the fixtures' stream facts beside ours; lame,
# vorbis-tools, ffmpeg and flac make the benchmark's audio; strace injects the faults of
# lirenno-cli's fault tests into its system calls; libtomlplusplus-dev reads
# its config.toml (header-only, in both builds); scdoc makes its manual page;
# lintian checks the .deb, whose manual page man-db shows and whose
# completions bash-completion, zsh and fish load in the package test.
LIRENNO_PACKAGES=(cmake ninja-build g++ googletest g++-mingw-w64-i686-posix
                  wine wine32:i386 fonts-wine xvfb xauth clang-14 libclang-rt-14-dev
                  dpkg-dev python3 pkg-config libtag1-dev libutf8proc-dev python3-mutagen lame vorbis-tools ffmpeg flac strace
                  libtomlplusplus-dev scdoc lintian man-db bash-completion zsh fish)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# install_missing [extra packages...]
install_missing() {
  local missing=() p
  for p in "${LIRENNO_PACKAGES[@]}" "$@"; do
    installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages and not root; install them first: ${missing[*]}" >&2
    return 1
  fi
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# Starts an Xvfb screen of 1024 x 768 and exports DISPLAY; it ends with the script.
start_xvfb() {
  local fifo display
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  LIRENNO_XVFB_PID=$!
  read -r display <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$display"
  trap 'kill $LIRENNO_XVFB_PID 2>/dev/null' EXIT
}
