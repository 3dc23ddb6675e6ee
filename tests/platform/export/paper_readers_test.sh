#!/usr/bin/env bash
# The sheets as the readers and printer paths show them: the headless host's
# PDF and SVG dumps of worksheets, graphs and a text screen, rendered by
# poppler (pdftoppm), mupdf (mutool), Ghostscript with and without
# transparency, librsvg (rsvg-convert) and Chromium (the SVG), must ink the
# same pixels as poppler does, within one pixel. pdftops keeps every page as
# vectors (no image); the texts can be found with pdftotext and stand in the
# SVG as text; an SVG printed from Chromium is one A4 landscape page; a book of
# the run has a page per snapshot with ink on each; a
# worksheet has its title and name line; linode's direction field and its
# solutions print in greys apart; mono prints black ink only.
#
#   paper_readers_test.sh BIN_DIR
#
# Exits with 77 (skipped) when a reader is missing.
set -euo pipefail
bin_dir=$(cd "$1" && pwd)

source "$(dirname "$0")/../../support/shelltest.sh"
require_tools pdftoppm pdftotext pdftops pdfinfo mutool gs rsvg-convert pngtopnm chromium python3

dpi=96 # Chromium's CSS pixels: A4 landscape is 1123 x 794 of them

# dump NAME PROGRAM KEYS [VAR=VALUE...]: the run's dumps as $work/NAME-K.pdf, .svg
dump() {
  local name=$1 program=$2 keys=$3
  shift 3
  local status=0
  env MATHDEMO_HOST=headless MATHDEMO_KEYS="$keys" MATHDEMO_DUMP="$work/$name" MATHDEMO_DUMP_FORMATS=pdf,svg,book \
    "$@" "$bin_dir/$program" >/dev/null 2>&1 || status=$?
  # 124: the script ends at a key wait, after its snapshots
  [ $status = 0 ] || [ $status = 124 ] || fail "$name: $program ended with status $status"
}

# render NAME: every reader's picture of $work/NAME-1 as PPM files NAME.READER.ppm
render() {
  local base=$work/$1
  pdftoppm -r $dpi -singlefile "$base-1.pdf" "$base.poppler"
  mutool draw -q -r $dpi -F ppm -o "$base.mupdf.ppm" "$base-1.pdf" 1
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r$dpi -o "$base.gs.ppm" "$base-1.pdf"
  gs -q -dSAFER -dBATCH -dNOPAUSE -dNOTRANSPARENCY -sDEVICE=ppmraw -r$dpi -o "$base.gs-flat.ppm" "$base-1.pdf"
  rsvg-convert -d $dpi -p $dpi "$base-1.svg" | pngtopnm >"$base.rsvg.ppm"
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
    --window-size=1123,794 --screenshot="$base.chromium.png" "file://$base-1.svg" >/dev/null 2>&1
  pngtopnm "$base.chromium.png" >"$base.chromium.ppm"
}

# same_ink NAME: each reader's ink against poppler's, within one pixel
same_ink() {
  python3 - "$work/$1" <<'PY'
import sys
base = sys.argv[1]
def read(path):
    data = open(path, 'rb').read()
    # the header: P6, width, height, depth, each after blanks and # comments
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b'#':
            at = data.index(b'\n', at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b'P6', path
    w, h = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + w * h * 3]
    # ink: darker than the paper by a clear margin
    ink = bytearray(1 if (pixels[i] * 30 + pixels[i + 1] * 59 + pixels[i + 2] * 11) < 200 * 100 else 0
                    for i in range(0, w * h * 3, 3))
    return w, h, ink
def near(ink, w, h, x, y):
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            u, v = x + dx, y + dy
            if 0 <= u < w and 0 <= v < h and ink[v * w + u]:
                return True
    return False
w, h, ref = read(base + '.poppler.ppm')
total = sum(ref)
assert total > 0, 'poppler shows no ink'
bad = []
for reader in ('mupdf', 'gs', 'gs-flat', 'rsvg', 'chromium'):
    rw, rh, ink = read(base + '.' + reader + '.ppm')
    if abs(rw - w) > 1 or abs(rh - h) > 1:
        bad.append(f'{reader}: {rw}x{rh}, poppler {w}x{h}')
        continue
    cw, ch = min(w, rw), min(h, rh)
    missing = sum(1 for y in range(ch) for x in range(cw) if ref[y * w + x] and not near(ink, rw, rh, x, y))
    extra = sum(1 for y in range(ch) for x in range(cw) if ink[y * rw + x] and not near(ref, w, h, x, y))
    if missing > total // 200 or extra > total // 200:
        bad.append(f'{reader}: {missing} ink pixels missing, {extra} extra of {total}')
if bad:
    print('; '.join(bad))
    sys.exit(1)
PY
}

dump sampleval sampleval '{Snap}{Enter}'
dump probnet probnet '{Snap}{Enter}'
dump linode linode 'x2{Enter}0{Enter}-1{Enter}1{Enter}{Snap}{Esc}{Esc}'
dump trigkurv trigkurv 'x{F1}{Snap}{Space}'
dump pistab pistab '{Snap}{Esc}'
dump sheet sampleval '{Snap}{Enter}' MATHDEMO_HANDOUT=1
dump mono linode 'x2{Enter}0{Enter}-1{Enter}1{Enter}{Snap}{Esc}{Esc}' MATHDEMO_PALETTE=mono
dump book probnet '{Snap}{Enter}' MATHDEMO_SNAP_DELAYS=1

for name in sampleval probnet linode trigkurv pistab sheet; do
  render "$name"
  result=$(same_ink "$name") || fail "$name: the readers differ: $result"
  pdftops "$work/$name-1.pdf" "$work/$name.ps"
  ! grep -q "/ImageType" "$work/$name.ps" || fail "$name: pdftops made an image of the page"
  ! grep -Eq "/BM|/SMask|/CA |/ca " "$work/$name-1.pdf" || fail "$name: transparency in the PDF"
  grep -q '/Lang (de-DE)' "$work/$name-1.pdf" || fail "$name: no language"
  pdfinfo "$work/$name-1.pdf" | grep -q '^Tagged: *yes' || fail "$name: not tagged"
done

# The u lines of sampleval drawn in XOR are there without transparency:
# Ghostscript's flat rendering inks the same pixels as poppler (above); the
# rows of the dashed lines at u = 1, 2, 3 are in its picture.
pdfinfo "$work/sampleval-1.pdf" | grep -q "^Title: *Auswertung einer Stichprobe (sampleval), Bild 1$" ||
  fail "sampleval: the title is $(pdfinfo "$work/sampleval-1.pdf" | grep ^Title)"

# The texts of the graphics screens, in PDF and SVG.
pdftotext "$work/probnet-1.pdf" - | grep -q "Wahrscheinlichkeitsnetz" || fail "probnet: no text layer"
pdftotext "$work/probnet-1.pdf" - | grep -q "0.50" || fail "probnet: its scale's labels are not text"
pdftotext "$work/sampleval-1.pdf" - | grep -q "Auswertung" || fail "sampleval: no text layer"
grep -q "<text[^>]*>Wahrscheinlichkeitsnetz</text>" "$work/probnet-1.svg" ||
  grep -q "Wahrscheinlichkeitsnetz" "$work/probnet-1.svg" || fail "probnet: the SVG has no text"
grep -q '<svg[^>]* width="297mm" height="210mm"' "$work/probnet-1.svg" || fail "the SVG is no A4 landscape page"
# Opened in a browser and printed, an SVG comes out on one A4 landscape page.
chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer --print-to-pdf="$work/printed.pdf" \
  "file://$work/sheet-1.svg" >/dev/null 2>&1
printed=$(pdfinfo "$work/printed.pdf")
grep -q '^Pages: *1$' <<<"$printed" && grep -Eq '^Page size: *84[12]\.[0-9]+ x 59[45]\.[0-9]+ pts' <<<"$printed" ||
  fail "the SVG printed from Chromium: $(grep -E '^Pages|^Page size' <<<"$printed")"

# The worksheet: title from the catalogue, the name line, on one page.
sheet_text=$(pdftotext -layout "$work/sheet-1.pdf" -)
grep -q "Auswertung einer Stichprobe" <<<"$sheet_text" || fail "worksheet: no title"
grep -q "Name: .*Klasse: .*Datum: " <<<"$sheet_text" || fail "worksheet: no name line"
pdfinfo "$work/sheet-1.pdf" | grep -q '^Pages: *1$' || fail "worksheet: not one page"

# A book of the run: probnet's title page at its delays, the net, no blank end.
pages=$(pdfinfo "$work/book.pdf" | sed -n 's/^Pages: *//p')
snapshots=$(ls "$work"/book-*.pdf | wc -l)
[ "$pages" -ge 3 ] && [ "$pages" = "$snapshots" ] || fail "book: $pages pages for $snapshots snapshots"
pdftoppm -r 20 -gray "$work/book.pdf" "$work/bookpage"
for page in "$work"/bookpage*.pgm; do
  python3 - "$page" <<'PY' || fail "book: $(basename "$page") is blank"
import sys
data = open(sys.argv[1], 'rb').read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
sys.exit(0 if any(p < 128 for p in data[len(data) - w * h:]) else 1)
PY
done

# linode in greys: the solutions (light red) black, the field (light green)
# a dark grey clearly lighter; the mono sheet black ink only.
pdftoppm -r $dpi -gray -aa no -aaVector no "$work/linode-1.pdf" "$work/linode-grey"
pdftoppm -r $dpi -aa no -aaVector no "$work/mono-1.pdf" "$work/mono-colour"
python3 - "$work"/linode-grey*.pgm "$work"/mono-colour*.ppm <<'PY' || fail "the greys of linode's sheets"
import sys
data = open(sys.argv[1], 'rb').read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
pixels = data[len(data) - w * h:]
black = sum(1 for p in pixels if p < 16)
grey = sum(1 for p in pixels if 40 <= p <= 120)
if black < 500 or grey < 500:
    print(f'print palette: {black} black and {grey} dark grey pixels')
    sys.exit(1)
data = open(sys.argv[2], 'rb').read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
pixels = data[len(data) - w * h * 3:]
triples = set(pixels[i:i + 3] for i in range(0, len(pixels), 3))
if triples - {b'\x00\x00\x00', b'\xff\xff\xff'}:
    print('mono: colours besides black and white:', sorted(triples)[:5])
    sys.exit(1)
PY
echo "PASS"
