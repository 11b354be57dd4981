#!/usr/bin/env bash
# Screenshots of the converters GE2WRMR and FD2WRMR: the progress window at its
# welcome, the path dialog with the text of "GE" or "FD", and the progress
# window after converting a small GEcho or FrontDoor setup. The setups lie on
# a DOS drive C: that [Drives] maps into a scratch directory, so the dialog
# shows the DOS path a user of those programs types.
#
# Usage (from scripts/screenshots): convert.sh OUTPUT-DIR, with WRMR_BUILD_DIR.
set -euo pipefail

out=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${WRMR_BUILD_DIR:-$root/build}
if [ ! -x "$build/bin/ge2wrmr" ] || [ ! -x "$build/bin/fd2wrmr" ] || [ ! -x "$build/bin/cm2wrmr" ]; then
  cmake --build "$build" -j2 --target ge2wrmr fd2wrmr cm2wrmr
fi

# A Wrenmoor of its own: the converters replace AREAFS.FW, and the demo's must
# stay for the other programs' screenshots.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/wrmr-convert.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
mkdir -p "$XDG_CONFIG_HOME/wrenmoor" "$scratch/c/WRMR" "$scratch/c/GECHO" "$scratch/c/FD"
cat > "$XDG_CONFIG_HOME/wrenmoor/WRMR.ini" <<INI
[Main]
WRMRpath=C:\\WRMR\\
[Drives]
C=$scratch/c/
INI

python3 - "$scratch/c" <<'PY'
import struct, sys
c = sys.argv[1]
def put(b, off, width, s):
    s = s.encode('cp437')[:width - 1]
    b[off:off + len(s)] = s

# GEcho: SETUP.GE, AREAFILE.GE (record size 256) and AREAFILE.GEX.
setup = bytearray(4930)
struct.pack_into('<H', setup, 0, 2)
for i, a in enumerate([(2, 280, 1, 7), (2, 280, 1, 0), (21, 1, 100, 7)]):
    struct.pack_into('<4H', setup, 32 + 8 * i, *a)
for off, d in [(612, 'C:\\GECHO\\HUDSON\\'), (665, 'C:\\GECHO\\NETMAIL\\'), (3701, 'C:\\GECHO\\RCVD\\'),
               (3754, 'C:\\GECHO\\SENT\\'), (3863, 'C:\\GECHO\\BAD\\')]:
    put(setup, off, 53, d)
open(c + '/GECHO/SETUP.GE', 'wb').write(setup)
areas = [('FIDONEWS', 'FidoNet weekly news', 'C:\\GECHO\\JAM\\FIDONEWS', 0, 0, 0),
         ('WREN.TEST', 'Wrenmoor test echo', '', 5, 0, 0),
         ('MOOR.LOCAL', 'Notes kept at this point', 'C:\\GECHO\\MSG\\LOCAL\\', 0, 1024, 2),
         ('R20.MOORLAND', 'Über Moor und Heide', 'C:\\GECHO\\JAM\\R20MOOR', 0, 0, 0)]
data = bytearray(6)
struct.pack_into('<H', data, 2, 256)
index = bytearray()
for name, comment, path, board, options, kind in areas:
    r = bytearray(256)
    put(r, 0, 51, name); put(r, 51, 61, comment); put(r, 112, 51, path); put(r, 163, 61, 'Out on the moor')
    struct.pack_into('<H', r, 224, board); struct.pack_into('<H', r, 227, options); r[241] = kind
    e = bytearray(10); struct.pack_into('<I', e, 6, len(data)); index += e
    data += r
open(c + '/GECHO/AREAFILE.GE', 'wb').write(data)
open(c + '/GECHO/AREAFILE.GEX', 'wb').write(index)

# FrontDoor: SETUP.FD (version 0x0100) and FOLDER.FD.
fd = bytearray(14699)
struct.pack_into('<H', fd, 5, 0x0100)
for n, o in [(1, 'A point on the moor'), (2, 'Wrens sing at dawn')]:
    put(fd, 6499 + 61 * n, 61, o)
put(fd, 8311, 71, 'C:\\FD\\MSGBASE\\'); put(fd, 9477, 71, 'C:\\FD\\NETMAIL\\')
for i, a in enumerate([(2, 280, 1, 7), (2, 280, 1, 0)]):
    struct.pack_into('<4H', fd, 9976 + 8 * i, *a)
open(c + '/FD/SETUP.FD', 'wb').write(fd)
folders = bytearray()
for title, origin, aka, board in [('FIDONEWS', 0, 0, 1), ('WREN.TEST', 2, 1, 2), ('MOOR.CHAT', 255, 0, 3)]:
    f = bytearray(122); put(f, 65, 41, title); f[106] = origin; f[119] = aka; struct.pack_into('<H', f, 120, board)
    folders += f
open(c + '/FD/FOLDER.FD', 'wb').write(folders)
PY

areas_in() { echo $(( $(stat -c %s "$scratch/c/WRMR/AREAFS.FW") / 405 )); }

GE='C:\GECHO' WRMR_SCREENSHOT_DIR=$out xvfb-run -a -s "-screen 0 1024x768x24" "$build/bin/ge2wrmr"
echo "ge2wrmr: $(areas_in) areas converted"
FD='C:\FD\' WRMR_SCREENSHOT_DIR=$out xvfb-run -a -s "-screen 0 1024x768x24" "$build/bin/fd2wrmr"
echo "fd2wrmr: $(areas_in) areas converted"

# crashmail: the example configuration Debian ships, with its report at the end.
example=/usr/share/doc/crashmail/example.prefs.gz
if [ -f "$example" ]; then
  gzip -dc "$example" > "$scratch/crashmail.prefs"
  CMCONFIGFILE=$scratch/crashmail.prefs WRMR_SCREENSHOT_DIR=$out xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/bin/cm2wrmr"
  echo "cm2wrmr: $(areas_in) areas converted"
fi
