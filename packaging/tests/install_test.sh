#!/bin/sh
# Installs the built suite into a staging directory, moves the tree to another prefix and
# runs the installed programs from there; or builds the Debian package and checks it.
#   install_test.sh tree|windowed|package CMAKE BUILD_DIR SOURCE_DIR [windowed programs...]
set -eu

mode=$1 cmake=$2 build=$3 source=$4
shift 4
windowed="$*"

work=$(mktemp -d "${TMPDIR:-/tmp}/z80suite-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
expect_file() {
  [ -f "$1" ] || fail "missing $1"
}
expect_text() { # file, fixed text
  grep -q -F -e "$2" "$1" || { cat "$1" >&2; fail "no \"$2\" in $1"; }
}

# What every tree holds, relative to its prefix, and what each windowed program adds.
core_files="bin/marlin bin/kestrel lib/z80suite/libmarlin.so lib/z80suite/libkestrel.so
            share/man/man1/marlin.1.gz share/man/man1/kestrel.1.gz
            share/doc/z80suite/copyright share/doc/z80suite/changelog.gz
            share/z80suite/examples/hello.asm"
program_files() {
  echo "bin/$1 share/man/man1/$1.1.gz share/applications/$1.desktop
        share/icons/hicolor/scalable/apps/$1.svg"
}

# DESTDIR install under /opt/z80suite, then the tree moves elsewhere: nothing may still
# point at the prefix it was installed for.
install_moved_tree() {
  DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /opt/z80suite >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install"; }
  mkdir -p "$work/moved"
  mv "$work/stage/opt/z80suite" "$work/moved/suite"
  rm -rf "$work/stage"
  prefix="$work/moved/suite"
}

# marlin assembles an example of the tree under $1 and kestrel runs it from a pipe.
assemble_and_run() {
  root=$1
  rm -rf "$work/run" && mkdir -p "$work/run"
  (cd "$work/run" && "$root/bin/marlin" "$root/share/z80suite/examples/hello.asm") \
    >"$work/marlin.out" 2>&1 || { cat "$work/marlin.out" >&2; fail "marlin in $root"; }
  expect_text "$work/marlin.out" "0 errors, 0 warnings"
  head -c 19 "$work/run/hello.lst" | grep -q -x "Z80 MACRO ASSEMBLER" || fail "listing banner"
  printf 'G\nQ\n' | "$root/bin/kestrel" "$work/run/hello.hex" >"$work/kestrel.out" 2>&1 ||
    { cat "$work/kestrel.out" >&2; fail "kestrel in $root"; }
  expect_text "$work/kestrel.out" "Hello, world!"
  expect_text "$work/kestrel.out" "Program terminated at"
}

check_tree() {
  install_moved_tree
  for f in $core_files; do
    expect_file "$prefix/$f"
  done
  for program in $windowed; do
    for f in $(program_files "$program") share/icons/hicolor/48x48/apps/$program.png; do
      expect_file "$prefix/$f"
    done
    ls "$prefix/share/z80suite/help/$program/"*.html >/dev/null 2>&1 || fail "no help pages for $program"
  done

  # Nothing else: no test program, benchmark or header finds its way into the tree.
  [ "$(ls "$prefix" | tr '\n' ' ')" = "bin lib share " ] || fail "unexpected in $prefix: $(ls "$prefix")"
  for f in "$prefix"/bin/*; do
    case " marlin kestrel $windowed " in *" ${f##*/} "*) ;; *) fail "unexpected program $f" ;; esac
  done
  (cd "$prefix/lib/z80suite" && find . -type f | sort | tr '\n' ' ') >"$work/modules"
  case $(cat "$work/modules") in
  "./devices/libexample_device.so ./libkestrel.so ./libmarlin.so " | "./libkestrel.so ./libmarlin.so ") ;;
  *) fail "unexpected in lib/z80suite: $(cat "$work/modules")" ;;
  esac
  if [ -n "$(find "$prefix/share" -name '*.so')" ]; then fail "a library among the data"; fi

  # Neither a run path nor the build or source tree may be compiled into what is installed.
  for f in "$prefix"/bin/* $(find "$prefix/lib" -type f); do
    if readelf -d "$f" | grep -q -E 'RPATH|RUNPATH'; then fail "run path left in $f"; fi
    if grep -q -F -e "$build" -e "$source" "$f"; then fail "$f names the build or source tree"; fi
  done
  if [ -n "$(find "$prefix/lib" -perm /111 -type f)" ]; then fail "modules must not be executable"; fi

  assemble_and_run "$prefix"
  # An assembled example beside its source is what the build made: the same HEX file.
  if [ -f "$prefix/share/z80suite/examples/hello.hex" ]; then
    cmp -s "$prefix/share/z80suite/examples/hello.hex" "$work/run/hello.hex" ||
      fail "installed hello.hex differs from a fresh assembly"
    expect_file "$prefix/share/z80suite/examples/hello.lst"
  fi

  # The manual pages format without a warning, as lintian checks them.
  for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
               man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || fail "man $page"
    [ -z "$warnings" ] || fail "man $page: $warnings"
    zcat "$page" | grep -q '^\.SH EXIT STATUS' || fail "$page has no EXIT STATUS"
  done

  # The desktop files start programs of the tree with icons of the tree, and the MIME
  # database built from our types maps .asm to sources and the banner to listings.
  for program in $windowed; do
    desktop="$prefix/share/applications/$program.desktop"
    command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -x "$prefix/bin/$command" ] || fail "$desktop starts $command, not installed"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    for size in 16 24 32 48 64 128 256; do
      png="$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png"
      file "$png" | grep -q "$size x $size" || fail "$png is not $size x $size"
    done
  done
  if [ -n "$windowed" ]; then
    mkdir -p "$work/mime/packages"
    cp "$prefix/share/mime/packages/z80suite.xml" "$work/mime/packages/"
    XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work" update-mime-database "$work/mime" 2>"$work/mime.log" || { cat "$work/mime.log" >&2; fail "MIME XML"; }
    [ ! -s "$work/mime.log" ] || { cat "$work/mime.log" >&2; fail "MIME XML warnings"; }
    expect_text "$work/mime/globs2" "text/x-z80-asm:*.asm"
    expect_text "$work/mime/globs2" "text/x-z80-listing:*.lst"
    expect_text "$work/mime/magic" "Z80 MACRO ASSEMBLER"
    grep -q -x 'MimeType=.*text/x-z80-asm;.*' "$prefix/share/applications/bittern.desktop" 2>/dev/null ||
      [ ! -f "$prefix/share/applications/bittern.desktop" ] || fail "bittern does not open .asm"
    grep -q -x 'MimeType=.*text/x-z80-listing;.*' "$prefix/share/applications/tallow.desktop" 2>/dev/null ||
      [ ! -f "$prefix/share/applications/tallow.desktop" ] || fail "tallow does not open .lst"
  fi

  # The command-line tools need neither the modules nor the data folders.
  rm -f "$prefix"/lib/z80suite/*.so
  rm -rf "$prefix/share/z80suite/help"
  mv "$prefix/share/z80suite/examples" "$work/examples"
  mkdir -p "$prefix/share/z80suite/examples" && cp "$work/examples/hello.asm" "$prefix/share/z80suite/examples/"
  assemble_and_run "$prefix"
}

# Each windowed program starts from the moved tree, finds its parts and quits; with a part
# taken away it names the part and both places it looked, and fails.
check_install_output() { # program, expected status, text expected in the output
  status=0
  timeout 60 "$prefix/bin/$1" --check-install >"$work/check.out" 2>&1 || status=$?
  [ "$status" -eq "$2" ] || { cat "$work/check.out" >&2; fail "$1 --check-install: status $status, not $2"; }
  expect_text "$work/check.out" "$3"
}

check_windowed() {
  install_moved_tree
  share="$prefix/share/z80suite"
  for program in $windowed; do
    check_install_output "$program" 0 "help: $share/help/$program"
    expect_text "$work/check.out" "examples: $share/examples"

    mv "$share/help/$program" "$work/help"
    check_install_output "$program" 1 \
      "$program: cannot find help (looked in $prefix/bin/help/$program and $share/help/$program)"
    mv "$work/help" "$share/help/$program"

    mv "$share/examples" "$work/examples"
    check_install_output "$program" 1 \
      "$program: cannot find examples (looked in $prefix/bin/Examples and $share/examples)"
    mv "$work/examples" "$share/examples"
  done
  case " $windowed " in
  *" bittern "*)
    check_install_output bittern 0 "libmarlin.so: $prefix/lib/z80suite/libmarlin.so"
    expect_text "$work/check.out" "libkestrel.so: $prefix/lib/z80suite/libkestrel.so"
    rm "$prefix/lib/z80suite/libmarlin.so"
    check_install_output bittern 1 \
      "bittern: cannot find libmarlin.so (looked in $prefix/bin and $prefix/lib/z80suite)"
    ;;
  esac
}

# The Debian package: its control file, its file list, lintian, and the programs it holds
# run from wherever it is unpacked.
check_package() {
  "$cmake" -E chdir "$work" cpack --config "$build/CPackConfig.cmake" -B "$work/package" \
    >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
  deb=$(ls "$work"/package/z80suite_*.deb)
  dpkg-deb -I "$deb" >"$work/control"
  for field in "Package: z80suite" "Section: devel" "Priority: optional" \
               "Maintainer: Z80 suite developers <z80suite@example.org>" "Depends: " "libc6" \
               "libstdc++6" "Description: Z80 development suite"; do
    expect_text "$work/control" "$field"
  done
  [ -z "$windowed" ] || expect_text "$work/control" "libqt6widgets6"

  dpkg-deb -c "$deb" >"$work/files"
  for f in $core_files; do
    expect_text "$work/files" "./usr/$f"
  done
  for program in $windowed; do
    for f in $(program_files "$program") share/z80suite/help/$program/; do
      expect_text "$work/files" "./usr/$f"
    done
  done
  [ -z "$windowed" ] || expect_text "$work/files" "./usr/share/mime/packages/z80suite.xml"
  grep -E ' \./usr/(bin|lib)/' "$work/files" | grep -v -E '^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--) root/root ' &&
    fail "files not owned by root or with odd permissions"
  grep -q -E '^-rw-r--r-- root/root .* \./usr/lib/z80suite/libmarlin\.so$' "$work/files" ||
    fail "libmarlin.so is not a plain 0644 file"

  if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian"; }
  fi

  dpkg-deb -x "$deb" "$work/root"
  assemble_and_run "$work/root/usr"
}

case $mode in
tree) check_tree ;;
windowed) check_windowed ;;
package) check_package ;;
*) fail "unknown mode $mode" ;;
esac
echo "install test ($mode) passed"
