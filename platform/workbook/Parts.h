#pragma once
// The parts of a workbook file as the package code reads and writes them, one source file
// each: relationships, content types, shared strings, the sheet reader and the sheet writer
// (styles are in Styles.cpp, the zip container in Zip.cpp, the whole package in
// Package.cpp); and the old binary workbooks, read into the same model. Only the engine's
// own .cpp files include this.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/Model.h"

namespace workbook::detail {

class XmlReader;

// ---------------------------------------------------------------------------------------
// XML parts small enough to hold as a DOM (XmlText.cpp)
// ---------------------------------------------------------------------------------------
// A part with a document type declaration is refused (no workbook has one), by the DOM
// reader and the pull reader alike. The text is UTF-8 (as PartXml gives it), whatever
// encoding its XML declaration names.
std::unique_ptr<pugi::xml_document> ParseXml(const std::string& text, const char* what);
extern const char* const kDoctypeRefused;  // why, after "cannot be read: "
// The part's XML; every text and attribute value in it is made fit for XML first (AsXmlText).
std::string SaveXml(pugi::xml_document& doc);
// Decodes the _xHHHH_ escapes the file format uses for control characters.
std::string DecodeEscapes(std::string s);
// Whether an escape DecodeEscapes decodes (to one character) starts at s[i]: "_x", four hex
// digits naming a character below U+0080, "_".
bool DecodedEscapeAt(std::string_view s, size_t i);
bool EndsWith(std::string_view s, std::string_view tail);
// The attribute, added when the element has none of that name.
pugi::xml_attribute EnsureAttr(pugi::xml_node node, const char* name);

// ---------------------------------------------------------------------------------------
// Relationships (Relationships.cpp)
// ---------------------------------------------------------------------------------------
// The namespaces of the two forms of the file format: transitional (the common one) and
// strict. A workbook's new parts and relationships take the form of its workbook part.
extern const char* const kSpreadsheetNamespace;
extern const char* const kStrictSpreadsheetNamespace;
extern const char* const kRelationshipsNamespace;
extern const char* const kStrictRelationshipsNamespace;
bool IsSpreadsheetNamespace(std::string_view uri);
// The type of a relationship: "worksheet" → ".../relationships/worksheet" in the form.
std::string RelationshipType(bool strict, std::string_view kind);
// The transitional namespaces in `xml` replaced by the strict ones.
std::string StrictForm(std::string xml);
// "worksheets/sheet1.xml" relative to "xl/workbook.xml" → "xl/worksheets/sheet1.xml"
std::string ResolveTarget(const std::string& base, std::string target);
// "xl/workbook.xml" → "xl/_rels/workbook.xml.rels"
std::string RelsPartOf(const std::string& part);
std::string UniqueRelId(pugi::xml_node relationships);

// ---------------------------------------------------------------------------------------
// Content types (ContentTypes.cpp)
// ---------------------------------------------------------------------------------------
extern const char* const kTypeWorksheet;
extern const char* const kTypeSharedStrings;
extern const char* const kTypeWorkbook;
extern const char* const kTypeTemplate;
void SetOverride(pugi::xml_node types, const std::string& part, const char* contentType);
// Whether the content types give `part` a template's type.
bool IsTemplatePart(pugi::xml_node types, const std::string& part);

// ---------------------------------------------------------------------------------------
// Shared strings (SharedStrings.cpp)
// ---------------------------------------------------------------------------------------
// Appends the text of every item of the shared strings part to `texts`, which then count
// them as the file's.
void ReadSharedStrings(TextPool& texts, const Package& package, const Part& part);
// The text of a string item (<si>, or a cell's <is>) at its start tag, formatting runs
// joined; reads on to its end tag. Escapes are not decoded yet.
std::string ItemText(XmlReader& xml);
// The shared strings part: the items of `original` as they were, then `added` (texts by
// number); `references` is how many cells of the written sheets point into it.
std::string SharedStringsXml(const TextPool& texts, const Package& package, const Part* original,
                             const std::vector<uint32_t>& added, uint64_t references, bool strict);

// ---------------------------------------------------------------------------------------
// Sheets (SheetReader.cpp, SheetWriter.cpp)
// ---------------------------------------------------------------------------------------
// Reads a worksheet part into `m`: the cells as they stream past, the rest of its XML as a
// DOM kept for writing back.
void ReadSheet(BookModel& book, SheetModel& m, const Package& package, const Part& part);
// The worksheet's XML with its cells, deflated as it is made. `sharedString` gives the
// position in the shared strings part of each text a cell holds.
DeflatedPart WriteSheet(const BookModel& book, const Worksheet* ws, SheetModel& m, bool active,
                        const std::vector<uint32_t>& sharedString);

// ---------------------------------------------------------------------------------------
// Old binary workbooks, .xls (CompoundFile.cpp, XlsReader.cpp)
// ---------------------------------------------------------------------------------------
// Whether the bytes start as a compound file, the container of the old binary workbooks.
bool IsCompoundFile(std::string_view head);
// Raises 1004 "the file is damaged (what)."
[[noreturn]] void DamagedFile(const std::string& what);
// Little-endian numbers of the binary format; the caller has checked the bounds.
inline uint16_t LittleU16(std::string_view d, size_t at) {
    return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}
inline uint32_t LittleU32(std::string_view d, size_t at) { return LittleU16(d, at) | uint32_t(LittleU16(d, at + 2)) << 16; }

// The named streams of a compound file. Raises 1004 ("the file is damaged (…)") for a
// container whose sectors, chains or directory do not hold together.
class CompoundFile {
public:
    explicit CompoundFile(std::string bytes);
    bool has(std::string_view name) const;            // a stream of that name, any case
    std::string stream(std::string_view name) const;  // its bytes

private:
    struct Entry {
        std::string name;  // letters outside ASCII read as '?'
        uint8_t type = 0;  // 2 a stream, 5 the root
        uint32_t start = 0, size = 0;
    };
    size_t sectorOffset(uint32_t sector) const;
    std::string chain(uint32_t start, size_t limit) const;
    const Entry* find(std::string_view name) const;

    std::string bytes_;
    size_t sectorSize_ = 512, sectorCount_ = 0;
    uint32_t miniCutoff_ = 4096;
    std::vector<uint32_t> fat_;
    std::string miniFat_, miniStream_;
    std::vector<Entry> entries_;
};

// Reads an old binary workbook into a model made from BookModel::newPackage(): every
// worksheet in tab order with its cells' values and number formats, the stored results of
// formulas as values. Raises 1004 for a damaged or password-protected file.
void ReadXls(BookModel& book, const std::string& path);

}  // namespace workbook::detail
