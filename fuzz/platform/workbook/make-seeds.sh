#!/usr/bin/env bash
# Seeds for the workbook fuzz targets: whole files for fuzz_workbook_file, and the parts of
# the same files joined with "--part--" lines for fuzz_workbook_parts.
# The workbook streams of the .xls files go to fuzz_workbook_xls.
#   make-seeds.sh <corpus folder>      (makes <folder>/file, <folder>/parts and <folder>/xls)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
out="${1:?usage: make-seeds.sh <corpus folder>}"
mkdir -p "$out/file" "$out/parts" "$out/xls"
python3 - "$root" "$out" <<'PY'
import glob, os, sys, zipfile
root, out = sys.argv[1], sys.argv[2]
files = glob.glob(os.path.join(root, "tests/fixtures/workbook/*.xlsx"))
files += glob.glob(os.path.join(root, "build*/app/templates/*.xltx"))
# What the engine's own tests wrote, when they have run in a build folder.
files += glob.glob(os.path.join(root, "build*/tests/platform/workbook/tmp/workbook/*.xlsx"))[:40]
sheet = lambda rows: ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/'
                      'spreadsheetml/2006/main"><sheetData>' + rows + '</sheetData><mergeCells count="1"><mergeCell ref="D1:E2"/>'
                      '</mergeCells><rowBreaks count="1"><brk id="3" max="16383" man="1"/></rowBreaks></worksheet>')
extra = [
    sheet('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>10</v></c><c r="C1"><f>SUM(B1:B5)*2</f><v>20</v></c></row>'
          '<row r="2"><c r="A2" t="inlineStr"><is><t>x</t></is></c><c r="B2"><f t="shared" ref="B2:B4" si="0">A1&amp;"!"</f></c></row>'
          '<row r="3"><c r="B3"><f t="shared" si="0"/></c><c r="C3"><f>SUMIF(A1:A4,"&lt;&gt;",B1:B4)</f></c></row>'
          '<row r="4"><c r="C4"><f>IF(ISBLANK(A4),VLOOKUP(A1,Total,2,0),\'Bob\'\'s\'!A1)</f><v>3</v></c>'
          '<c r="D4" t="d"><v>1900-01-15T00:00:00</v></c><c r="E4" t="e"><v>#N/A</v></c></row>'),
    sheet('<row r="1048576"><c r="XFD1048576"><f>ROUND(AVERAGE(A:A),2)+IFERROR(1/0,MAX(1:1))</f></c></row>'),
]
n = 0
for f in files:
    with zipfile.ZipFile(f) as z:
        names = z.namelist()
        read = lambda n: z.read(n).decode("utf-8", "replace") if n in names else ""
        open(os.path.join(out, "file", os.path.basename(f)), "wb").write(open(f, "rb").read())
        for s in [n for n in names if n.startswith("xl/worksheets/sheet")]:
            pieces = [read(s), read("xl/sharedStrings.xml"), read("xl/styles.xml"), ""]
            open(os.path.join(out, "parts", "%s-%s" % (os.path.basename(f), os.path.basename(s))), "w").write("\n--part--\n".join(pieces))
# Old binary workbooks go to the whole-file target as they are, and their "Workbook" stream
# to the stream target (read from the compound file: sectors chained through the table).
def workbook_stream(data):
    import struct
    ss = 1 << struct.unpack_from("<H", data, 0x1E)[0]
    difat = struct.unpack_from("<109I", data, 0x4C)[:struct.unpack_from("<I", data, 0x2C)[0]]
    fat = []
    for s in difat:
        fat += struct.unpack_from("<%dI" % (ss // 4), data, (s + 1) * ss)
    def chain(s):
        out = b""
        while s < 0xFFFFFFF0 and len(out) < len(data):
            out += data[(s + 1) * ss:(s + 2) * ss]
            s = fat[s]
        return out
    d = chain(struct.unpack_from("<I", data, 0x30)[0])
    entries = [(d[i:i + 16].decode("utf-16le", "replace"), struct.unpack_from("<II", d, i + 0x74)) for i in range(0, len(d), 128)]
    mini = chain(entries[0][1][0])
    minifat = chain(struct.unpack_from("<I", data, 0x3C)[0])
    for name, (start, size) in entries:
        if name == "Workbook":
            if size >= 4096:
                return chain(start)[:size]
            out, s = b"", start
            while s < 0xFFFFFFF0 and len(out) < size:
                out += mini[s * 64:(s + 1) * 64]
                s = struct.unpack_from("<I", minifat, 4 * s)[0]
            return out[:size]
    return None
xls = glob.glob(os.path.join(root, "tests/fixtures/workbook/*.xls"))
xls += glob.glob(os.path.join(root, "build*/tests/platform/workbook/tmp/xls-hand-made*/*.xls"))[:1]
for f in xls:
    data = open(f, "rb").read()
    open(os.path.join(out, "file", os.path.basename(f)), "wb").write(data)
    try:
        stream = workbook_stream(data)
    except Exception:
        stream = None
    if stream:
        open(os.path.join(out, "xls", os.path.basename(f)), "wb").write(stream)
for i, x in enumerate(extra):
    open(os.path.join(out, "parts", "extra-%d.xml" % i), "w").write(x)
PY
echo "seeds: $(ls "$out/file" | wc -l) files, $(ls "$out/parts" | wc -l) part sets, $(ls "$out/xls" | wc -l) .xls streams in $out"
