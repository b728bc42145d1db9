#!/usr/bin/env bash
# The release packages, made and used as a user gets them: CPack makes them
# in both builds, the .deb is unpacked into a scratch root and its
# lirenno-cli run there, the .tar.gz and the Windows ZIP are listed.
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

deb_control() {
  expect_same "the package's fields" "lirenno-cli $version Lirenno-Projekt" \
    "$(dpkg-deb -f "$deb" Package Version Maintainer | sed 's/^[^:]*: //' | paste -sd' ')" || return 1
  dpkg-deb -f "$deb" Description | grep -q . || { echo "no description"; return 1; }
  # The libraries it links, found by dpkg-shlibdeps.
  dpkg-deb -f "$deb" Depends | grep -q 'libc6' || { echo "Depends lacks libc6: $(dpkg-deb -f "$deb" Depends)"; return 1; }
  expect_same "the .deb's files" "usr/bin/lirenno-cli" "$(dpkg-deb -c "$deb" | awk '{ print $6 }' | files_of)"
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

tarball_contents() {
  expect_same "the .tar.gz's files" "lirenno-cli-$version-Linux/bin/lirenno-cli" "$(tar tzf "$tarball" | files_of)"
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
  for name in linux_packages deb_control installed_help installed_plan tarball_contents windows_zip; do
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
