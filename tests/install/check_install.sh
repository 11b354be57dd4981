#!/usr/bin/env bash
# check_install.sh BUILD-DIR LIBDIR VERSION: installs BUILD-DIR into a scratch
# prefix with `cmake --install` and checks what a packager and a user get:
# the layout, the libraries' SONAMEs and the programs' RUNPATH, no build or
# source path in the programs' data, --help and --version without a display,
# and the installed wrmrdemo and wrmrmsg working from the prefix alone.
set -euo pipefail
build=$(cd "$1" && pwd) libdir=$2 version=$3
source=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/wrmr-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
usr=$scratch/usr
fail() { echo "install_tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$usr" >/dev/null

programs=(wrmrmain wrmrcfg wrmrmsg wrmrdemo ge2wrmr fd2wrmr cm2wrmr fc2wrmr)
for p in "${programs[@]}"; do
  [ -x "$usr/bin/$p" ] || fail "bin/$p missing"
  [ -s "$usr/share/man/man1/$p.1" ] || fail "man page $p.1 missing"
  # Data the program reads may name no place of this build or its sources.
  if readelf -p .rodata "$usr/bin/$p" 2>/dev/null | grep -qF -e "$build" -e "$source"; then
    fail "$p has a build or source path compiled in"
  fi
  readelf -d "$usr/bin/$p" | grep -q "RUNPATH.*\[\$ORIGIN/../$libdir/wrenmoor\]" ||
    fail "$p: RUNPATH is not \$ORIGIN/../$libdir/wrenmoor: $(readelf -d "$usr/bin/$p" | grep -E 'RPATH|RUNPATH')"
done
[ "$(ls "$usr/bin")" = "$(printf '%s\n' "${programs[@]}" | sort)" ] || fail "bin/ holds more: $(ls "$usr/bin")"

for l in wrmrdll wrmrwnd wrmrplatform; do
  so=$usr/$libdir/wrenmoor/lib$l.so.1
  [ -e "$so" ] || fail "$libdir/wrenmoor/lib$l.so.1 missing"
  readelf -d "$so" | grep -q "SONAME.*\[lib$l.so.1\]" || fail "lib$l.so.1 has no SONAME lib$l.so.1"
  [ ! -e "$usr/$libdir/wrenmoor/lib$l.so" ] || fail "lib$l.so: a link for building against, with no headers"
done

share=$usr/share/wrenmoor
for f in help/index.html help/keys.html config_help/index.html \
         sounds/Startup.wav sounds/Next.wav sounds/Prev.wav sounds/Nomore.wav; do
  [ -s "$share/$f" ] || fail "share/wrenmoor/$f missing"
done
# resources/ is installed as folders: every page there, nothing else.
for page in "$source"/resources/*/*.html; do
  rel=${page#"$source/resources/"}
  [ -s "$share/$rel" ] || fail "share/wrenmoor/$rel missing"
done
[ -z "$(find "$share" -name '*.qrc')" ] || fail "a .qrc file was installed"
for f in applications/org.wrenmoor.Wrenmoor.desktop applications/org.wrenmoor.Wrenmoor.Setup.desktop \
         metainfo/org.wrenmoor.Wrenmoor.metainfo.xml icons/hicolor/scalable/apps/wrenmoor.svg \
         icons/hicolor/48x48/apps/wrenmoor.png icons/hicolor/256x256/apps/wrenmoor.png; do
  [ -s "$usr/share/$f" ] || fail "share/$f missing"
done

# --help and --version open no window: no display is given.
for p in "${programs[@]}"; do
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/$p" --version) ||
    fail "$p --version failed"
  [ "$got" = "$p (Wrenmoor) $version" ] || fail "$p --version says: $got"
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/$p" --help) || fail "$p --help failed"
  grep -q "$p" <<<"$help" || fail "$p --help does not name the program: $help"
done

# The installed tools, from the prefix alone (the build folder moved away
# would show the same: nothing points into it).
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/run
"$usr/bin/wrmrdemo" "$scratch/demo" >/dev/null
lines=$("$usr/bin/wrmrmsg" list "F$scratch/demo/netmail" | wc -l)
[ "$lines" -ge 1 ] || fail "wrmrmsg list on the demo's netmail listed nothing"
echo "install_tree: the installed tree is whole and its programs run"
