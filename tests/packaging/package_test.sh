#!/usr/bin/env bash
# The release packages, made and used as a user gets them: CPack makes them
# in both builds, lintian checks the .deb, which is unpacked into a scratch
# root where its lirenno-cli is run, its manual page read and its
# completions loaded; the .tar.gz and the Windows ZIP are listed.
#   tests/packaging/package_test.sh RELEASE_BUILD WIN32_BUILD
# Writes a gtest-style report to RELEASE_BUILD/test-reports/package_test.xml
# for scripts/test to count; exits 1 when a case failed.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
release=$(cd "$1" && pwd)
win32=$(cd "$2" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$release/CMakeCache.txt")
deb=$release/packages/lirenno-cli_${version}_$(dpkg --print-architecture).deb
tarball=$release/packages/lirenno-cli-$version-Linux.tar.gz
zip=$win32/packages/Lirenno-$version-win32.zip
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Files only, one a line, sorted: what a package listing holds.
files_of() { grep -v '/$' | sed 's|^\./||' | sort; }

# expect_same WHAT EXPECTED ACTUAL
expect_same() {
  [ "$2" = "$3" ] && return 0
  printf '%s:\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
  return 1
}

linux_packages() {
  rm -rf "$release/packages"
  (cd "$release" && cpack) >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; return 1; }
  [ -f "$deb" ] && [ -f "$tarball" ] || { echo "missing: $deb or $tarball"; ls "$release/packages"; return 1; }
}

# What the .deb and the .tar.gz hold, below usr/ and below the tarball's folder.
installed_files() {
  printf '%s\n' bin/lirenno-cli share/man/man1/lirenno-cli.1.gz share/bash-completion/completions/lirenno-cli \
    share/zsh/vendor-completions/_lirenno-cli share/fish/vendor_completions.d/lirenno-cli.fish \
    share/doc/lirenno-cli/copyright share/doc/lirenno-cli/changelog.gz | sed "s|^|$1|" | sort
}

deb_control() {
  expect_same "the package's fields" "lirenno-cli $version Lirenno-Projekt <lirenno@example.org>" \
    "$(dpkg-deb -f "$deb" Package Version Maintainer | sed 's/^[^:]*: //' | paste -sd' ')" || return 1
  local description format
  description=$(dpkg-deb -f "$deb" Description)
  for format in MP3 'Ogg Vorbis' 'Ogg Opus' 'Ogg Speex' 'FLAC in' FLAC M4A M4B WMA WAV AIFF WavPack Musepack \
                "Monkey's"; do
    grep -q "$format" <<<"$description" || { printf 'the description names no %s:\n%s\n' "$format" "$description"; return 1; }
  done
  # The libraries it links, found by dpkg-shlibdeps.
  dpkg-deb -f "$deb" Depends | grep -q 'libc6' || { echo "Depends lacks libc6: $(dpkg-deb -f "$deb" Depends)"; return 1; }
  expect_same "the .deb's files" "$(installed_files usr/)" "$(dpkg-deb -c "$deb" | awk '{ print $6 }' | files_of)"
  # The changelog's newest entry is this version.
  expect_same "the changelog's version" "lirenno-cli ($version)" \
    "$(dpkg-deb --fsys-tarfile "$deb" | tar xO ./usr/share/doc/lirenno-cli/changelog.gz | gzip -dc | head -1 |
       cut -d' ' -f1,2)"
}

deb_lintian() {
  local out
  out=$(lintian --fail-on error --display-info "$deb" 2>&1) || { echo "$out"; return 1; }
}

installed_help() {
  mkdir -p "$scratch/root" && dpkg-deb -x "$deb" "$scratch/root" || return 1
  local help
  help=$("$scratch/root/usr/bin/lirenno-cli" --help 2>&1) || { echo "--help failed: $help"; return 1; }
  for command in plan apply undo; do
    grep -qw "$command" <<<"$help" || { echo "--help names no $command:"; echo "$help"; return 1; }
  done
}

installed_plan() {
  local music=$scratch/music out rc before
  mkdir -p "$music" && cp -r "$source_dir/tests/fixtures/names" "$source_dir/tests/fixtures/mp3" "$music/" || return 1
  before=$(cd "$music" && find . | sort)
  out=$("$scratch/root/usr/bin/lirenno-cli" plan --format '%2 - %1' "$music" 2>&1)
  rc=$?
  # blank_title.mp3 has no title and is skipped, which is no fault: exit 0.
  expect_same "exit code" 0 "$rc" || { echo "$out"; return 1; }
  local line
  for line in "rename $music/mp3/v22_ripper.mp3 -> $music/mp3/Ripper - Alte Platte.mp3" \
              "rename $music/mp3/eyed3_v24_cover_first.mp3 -> $music/mp3/Various - Café del Mar.mp3" \
              "rename $music/names/greek_album.mp3 -> $music/names/Band - Plain Title.mp3" \
              "rename $music/names/polish.ogg -> $music/names/Česká - Łódź nocą.ogg" \
              "skip $music/names/blank_title.mp3: no title" \
              "15 files: 14 to rename, 0 kept, 1 skipped"; do
    grep -qxF "$line" <<<"$out" || { printf 'no line "%s" in:\n%s\n' "$line" "$out"; return 1; }
  done
  expect_same "the tree after plan" "$before" "$(cd "$music" && find . | sort)"
}

# The manual page as man shows it: without warnings, and with every command
# and option of the help in it.
installed_manual() {
  local page=$scratch/root/usr/share/man/man1/lirenno-cli.1.gz text warnings
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "man warns: $warnings"; return 1; }
  text=$(MANWIDTH=200 man --no-hyphenation --no-justification -l "$page" 2>/dev/null)
  for section in NAME SYNOPSIS COMMANDS OPTIONS 'EXIT STATUS' 'JSON OUTPUT' FILES EXAMPLES; do
    grep -qx "$section" <<<"$text" || { echo "the manual has no section $section"; return 1; }
  done
  local command word
  for command in "" $(help_commands); do
    for word in $command $(help_options $command); do
      grep -qwe "$word" <<<"$text" || { echo "the manual does not name $word"; return 1; }
    done
  done
}

# The commands of the installed help but help, and the options of each
# command's help (none: those of the tool's).
help_commands() {
  "$scratch/root/usr/bin/lirenno-cli" help | sed -n '/^Commands:/,/^$/s/^  \([a-z]*\) .*/\1/p' | grep -vx help
}
help_options() {
  "$scratch/root/usr/bin/lirenno-cli" help ${1-} |
    sed -nE 's/^ {2}(-[A-Za-z]), (--[a-z][a-z-]*).*/\1 \2/p; s/^ {6}(--[a-z][a-z-]*).*/\1/p'
}

# bash_complete WORD...: what the installed bash completion offers for the
# last word, one a line.
bash_complete() {
  bash -c 'source /usr/share/bash-completion/bash_completion && source "$0" || exit 1
           COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
           _lirenno_cli; printf "%s\n" "${COMPREPLY[@]}"' \
    "$scratch/root/usr/share/bash-completion/completions/lirenno-cli" lirenno-cli "$@"
}

# fish_complete LINE: what the installed fish completion offers, one a line.
fish_complete() {
  fish -c 'source $argv[1]; complete -C$argv[2]' "$scratch/root/usr/share/fish/vendor_completions.d/lirenno-cli.fish" \
    "$1" | cut -f1
}

installed_completions() {
  local root=$scratch/root/usr/share got
  zsh -n "$root/zsh/vendor-completions/_lirenno-cli" || return 1
  fish -n "$root/fish/vendor_completions.d/lirenno-cli.fish" || return 1
  got=$(bash -c 'source /usr/share/bash-completion/bash_completion; source "$0"; complete -p lirenno-cli' \
        "$root/bash-completion/completions/lirenno-cli")
  expect_same "bash's completion" "complete -F _lirenno_cli lirenno-cli" "$got" || return 1
  expect_same "undo --l in bash" "--last" "$(bash_complete undo --l)" || return 1
  expect_same "undo --l in fish" "--last" "$(fish_complete 'lirenno-cli undo --l')" || return 1
  expect_same "a field in bash" "<{track} - >{title}" "$(bash_complete plan -f "'<{track} - >{ti")" || return 1
  expect_same "a field in fish" "{albumartist|artist}" "$(fish_complete "lirenno-cli plan -f '{albumartist|ar")" ||
    return 1
  # undo offers the journals of the state folder.
  mkdir -p "$scratch/state/lirenno" && touch "$scratch/state/lirenno/2026-12-24_10-00-00.journal"
  local journal=$scratch/state/lirenno/2026-12-24_10-00-00.journal
  (cd "$scratch" && XDG_STATE_HOME=$scratch/state bash_complete undo "") | grep -qxF "$journal" ||
    { echo "bash offers no $journal"; return 1; }
  (cd "$scratch" && XDG_STATE_HOME=$scratch/state fish_complete 'lirenno-cli undo ') | grep -qxF "$journal" ||
    { echo "fish offers no $journal"; return 1; }
}

# Each command and option of the help is offered by the completions of
# bash, fish and zsh.
completions_know_the_help() {
  local root=$scratch/root/usr/share command option offered
  offered=$(bash_complete "")
  for command in $(help_commands) help; do
    grep -qx "$command" <<<"$offered" || { echo "bash offers no command $command"; return 1; }
    grep -q "'$command:" "$root/zsh/vendor-completions/_lirenno-cli" || { echo "zsh offers no command $command"; return 1; }
  done
  for command in "" $(help_commands); do
    local bash_offers fish_offers
    bash_offers=$(bash_complete $command -)
    fish_offers=$(fish_complete "lirenno-cli $command${command:+ }-")
    for option in $(help_options $command); do
      grep -qxe "$option" <<<"$bash_offers" || { echo "bash offers no $option for '$command'"; return 1; }
      grep -qxe "$option" <<<"$fish_offers" || { echo "fish offers no $option for '$command'"; return 1; }
      grep -qe "${option#-}[]=+[,}]" "$root/zsh/vendor-completions/_lirenno-cli" ||
        { echo "zsh offers no $option"; return 1; }
    done
  done
}

tarball_contents() {
  expect_same "the .tar.gz's files" "$(installed_files "lirenno-cli-$version-Linux/")" "$(tar tzf "$tarball" | files_of)"
}

windows_zip() {
  rm -rf "$win32/packages"
  (cd "$win32" && cpack) >"$scratch/cpack-win32.log" 2>&1 || { cat "$scratch/cpack-win32.log"; return 1; }
  local top=Lirenno-$version-win32
  expect_same "the ZIP's files" \
    "$(printf '%s\n' "$top/ProSpeed.dll" "$top/dialog.dll" "$top/lirenno-cli.exe" "$top/lirenno.exe" | sort)" \
    "$(cmake -E tar tf "$zip" | files_of)" || return 1
  # Nothing else to ship: no MinGW run-time DLL is imported.
  mkdir -p "$scratch/zip" && (cd "$scratch/zip" && cmake -E tar xf "$zip") || return 1
  local imports
  imports=$(i686-w64-mingw32-objdump -p "$scratch/zip/$top"/* | sed -n 's/^\s*DLL Name: //p' | sort -u)
  ! grep -i '^lib' <<<"$imports" || { echo "imports MinGW's run-time DLLs"; return 1; }
}

report=$release/test-reports/package_test.xml
mkdir -p "$(dirname "$report")"
failures=0
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<testsuites name="package_test">'
  echo '  <testsuite name="Packages">'
  for name in linux_packages deb_control deb_lintian installed_help installed_plan installed_manual \
              installed_completions completions_know_the_help tarball_contents windows_zip; do
    echo "    <testcase name=\"$name\" classname=\"Packages\">"
    if ! out=$("$name" 2>&1); then
      failures=$((failures + 1))
      printf '[ FAILED ] %s\n%s\n' "$name" "$out" >&2
      printf '      <failure message="%s failed"><![CDATA[%s]]></failure>\n' "$name" "${out//]]>/]] >}"
    fi
    echo '    </testcase>'
  done
  echo '  </testsuite>'
  echo '</testsuites>'
} >"$report"
[ "$failures" -eq 0 ]
