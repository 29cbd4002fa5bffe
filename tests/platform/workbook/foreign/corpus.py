#!/usr/bin/python3
"""The corpus of workbooks from other producers, made at test time, and the namespace-aware
check of the files the engine wrote back.

  corpus.py make DIR XLSXWRITER_MAKER   writes DIR/<producer>.xlsx for every producer here
                                        (LibreOffice's own file is made by the test) and the
                                        hand-made namespace variants
  corpus.py check FILE...               parses every XML part of each file with a parser that
                                        knows namespaces and checks what the variants must keep
Each workbook holds one sheet: Customer/Amount, then Acme 12.5, Birch & Co 3, Cedar -7.25."""
import csv
import os
import re
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET

ROWS = [("Customer", "Amount"), ("Acme", 12.5), ("Birch & Co", 3), ("Cedar", -7.25)]
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
STRICT = {
    MAIN: "http://purl.oclc.org/ooxml/spreadsheetml/main",
    RELS: "http://purl.oclc.org/ooxml/officeDocument/relationships",
    "http://schemas.openxmlformats.org/drawingml/2006/main": "http://purl.oclc.org/ooxml/drawingml/main",
}
# What the variants carry that the engine does not know; it must come back as it went in.
KEPT_NS = "urn:ledgra:test:kept"


def rewrite(src, dst, change):
    """Copies the package src to dst, each XML part through change(name, text)."""
    with zipfile.ZipFile(src) as zin, zipfile.ZipFile(dst, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename.endswith((".xml", ".rels")):
                data = change(item.filename, data.decode("utf-8")).encode("utf-8")
            zout.writestr(item.filename, data)


def prefix_main(text, prefix):
    """The spreadsheet elements of a part put under `prefix` instead of the default namespace."""
    text = text.replace('xmlns="%s"' % MAIN, 'xmlns:%s="%s"' % (prefix, MAIN))
    return re.sub(r"<(/?)([A-Za-z][\w.-]*)(?=[\s/>])", r"<\1%s:\2" % prefix, text)


def variant_other_prefix(name, text):
    # The relationships namespace under a prefix of its own name.
    return text.replace('xmlns:r="%s"' % RELS, 'xmlns:rel="%s"' % RELS).replace(" r:id=", " rel:id=")


def variant_prefixed(name, text):
    # Every spreadsheet part written with a prefix for its elements, none by default.
    if name in ("xl/workbook.xml", "xl/sharedStrings.xml", "xl/styles.xml") or name.startswith("xl/worksheets/"):
        return prefix_main(text, "x")
    return text


def variant_inner(name, text):
    # Declarations on inner elements only, the default namespace declared again inside, and
    # an element and an attribute the engine does not know.
    if name == "xl/workbook.xml":
        text = text.replace(' xmlns:r="%s"' % RELS, "")
        text = text.replace('xmlns="%s"' % MAIN, 'xmlns:s="%s"' % MAIN)
        text = re.sub(r"<(/?)([A-Za-z][\w.-]*)(?=[\s/>])", r"<\1s:\2", text)
        text = text.replace("<s:sheets>", '<sheets xmlns="%s">' % MAIN).replace("</s:sheets>", "</sheets>")
        text = text.replace("<s:sheet ", '<sheet xmlns:q="%s" xmlns:k="%s" k:mark="kept" ' % (RELS, KEPT_NS))
        text = text.replace(" r:id=", " q:id=")
        text = text.replace("</s:workbook>", '<s:extLst><s:ext uri="{5E5C2D1B-0000-4C6B-9E1A-6C6564677261}">'
                            '<k:note xmlns:k="%s" k:kept="yes">kept</k:note></s:ext></s:extLst></s:workbook>' % KEPT_NS)
    if name.startswith("xl/worksheets/"):
        text = text.replace("<sheetData>", '<sheetData xmlns:d="%s">' % MAIN).replace("<row ", "<d:row ")
        text = text.replace("</row>", "</d:row>")
    return text


def variant_strict(name, text):
    # The strict form of the format: its own namespaces and relationship types.
    for transitional, strict in STRICT.items():
        text = text.replace(transitional, strict)
    if name == "xl/workbook.xml":
        text = text.replace("<workbook ", '<workbook conformance="strict" ', 1)
    return text


def make(folder, xlsxwriter_maker):
    import openpyxl

    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Sales"
    for row in ROWS:
        ws.append(row)
    wb.save(folder + "/openpyxl.xlsx")

    subprocess.run([xlsxwriter_maker, folder + "/xlsxwriter.xlsx"], check=True)

    with open(folder + "/sales.csv", "w", newline="") as f:
        csv.writer(f).writerows(ROWS)
    # Its settings kept in memory: nothing may appear in the home folder of a test run.
    env = dict(os.environ, GSETTINGS_BACKEND="memory")
    subprocess.run(["ssconvert", "--export-type=Gnumeric_Excel:xlsx2", folder + "/sales.csv", folder + "/gnumeric.xlsx"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)

    base = folder + "/xlsxwriter.xlsx"
    rewrite(base, folder + "/other-prefix.xlsx", variant_other_prefix)
    rewrite(base, folder + "/prefixed.xlsx", variant_prefixed)
    rewrite(base, folder + "/inner-declarations.xlsx", variant_inner)
    rewrite(base, folder + "/strict.xlsx", variant_strict)


def check(files):
    bad = 0
    for path in files:
        with zipfile.ZipFile(path) as z:
            for name in z.namelist():
                if not name.endswith((".xml", ".rels")):
                    continue
                try:
                    root = ET.fromstring(z.read(name))
                except ET.ParseError as e:
                    print("%s: %s: %s" % (path, name, e))
                    bad += 1
                    continue
                if "inner-declarations" in path and name == "xl/workbook.xml":
                    sheets = [e for e in root.iter() if e.tag.endswith("}sheet")]
                    note = [e for e in root.iter("{%s}note" % KEPT_NS)]
                    if not sheets or sheets[0].get("{%s}mark" % KEPT_NS) != "kept":
                        print("%s: the unknown attribute of the first sheet is gone" % path)
                        bad += 1
                    if len(note) != 1 or note[0].get("{%s}kept" % KEPT_NS) != "yes" or note[0].text != "kept":
                        print("%s: the unknown element of the workbook is gone" % path)
                        bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    else:
        sys.exit(check(sys.argv[2:]))
