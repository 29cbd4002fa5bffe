// The input is the XML of a workbook's parts, split at lines "--part--": the first sheet,
// then (when given) the shared strings, the styles and the workbook part. They are put into
// a valid zip container with the other parts a workbook needs, so the fuzzer works on what
// the engine parses rather than on checksums.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/platform/workbook/FuzzWorkbook.h"

namespace {

// The content types declare both sheets, the shared strings and the styles; each of these parts is
// added to the container below, even when its piece of the input is empty.
const char* const kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)";
const char* const kRootRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
const char* const kWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
// The workbook part used when the fourth piece is empty: two sheets tied to rId1 and rId2 of
// kWorkbookRels, a sheet name holding an apostrophe, and a defined name, which exercise reads
// through RefersTo.
const char* const kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/><sheet name="Bob's" sheetId="2" r:id="rId2"/></sheets><definedNames><definedName name="Total">Data!$A$1:$A$10</definedName></definedNames></workbook>)";
// The second sheet is never fuzzed; its formula refers to the first sheet, so the fuzzed sheet is
// also reached from another sheet.
const char* const kSecondSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>Data!A1*2</f></c></row></sheetData></worksheet>)";
// Used when the second piece is empty.
const char* const kSharedStrings =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2"><si><t>Name</t></si><si><t>Amount</t></si></sst>)";

}  // namespace

// The input is split into pieces, packed with the fixed parts into a zip, and that file goes
// through exercise; the result is 0 on every path, including when the zip cannot be made.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    // Example: "A\n--part--\nB" gives the pieces "A" and "B". The separator is ten characters,
    // hence start = at + 10. An input without a separator is one piece, and an empty input is one
    // empty piece.
    for (size_t start = 0;;) {
        size_t at = input.find("\n--part--\n", start);
        pieces.emplace_back(input.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 10;
    }
    // Padding to four pieces keeps indexes 0 to 3 valid. A missing styles piece is stored as an
    // empty part, while an empty shared strings or workbook piece falls back to the defaults.
    pieces.resize(std::max<size_t>(pieces.size(), 4));
    // Strings owned here stay alive until zip_close, which reads the buffers that
    // zip_source_buffer only points at (the 0 flag leaves freeing to this code).
    const std::string parts[][2] = {
        {"[Content_Types].xml", kContentTypes},
        {"_rels/.rels", kRootRels},
        {"xl/_rels/workbook.xml.rels", kWorkbookRels},
        {"xl/workbook.xml", pieces[3].empty() ? kWorkbook : pieces[3]},
        {"xl/worksheets/sheet1.xml", pieces[0]},
        {"xl/worksheets/sheet2.xml", kSecondSheet},
        {"xl/sharedStrings.xml", pieces[1].empty() ? kSharedStrings : pieces[1]},
        {"xl/styles.xml", pieces[2]},
    };
    // The same file is used on every run; ZIP_TRUNCATE starts it empty each time.
    std::string path = (fuzzwb::scratch() / "parts.xlsx").string();
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) return 0;
    for (const auto& [name, text] : parts) {
        zip_source_t* src = zip_source_buffer(za, text.data(), text.size(), 0);
        // When the add fails, the archive has not taken the source, so it is freed here. Added
        // entries are stored uncompressed.
        zip_int64_t idx = zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE);
        if (idx < 0) zip_source_free(src);
        else zip_set_file_compression(za, idx, ZIP_CM_STORE, 0);
    }
    // zip_close writes the file. If it fails, zip_discard releases the handle without writing, and
    // the input is skipped.
    if (zip_close(za) != 0) {
        zip_discard(za);
        return 0;
    }
    fuzzwb::exercise(path);
    return 0;
}
