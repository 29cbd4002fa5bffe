#pragma once
// The parts of a workbook file as the package code reads and writes them, one source file
// each: relationships, content types, shared strings, the sheet reader and the sheet writer
// (styles are in Styles.cpp, the zip container in Zip.cpp, the whole package in
// Package.cpp). Only the engine's own .cpp files include this.
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/Model.h"

namespace workbook::detail {

class XmlReader;

// ---------------------------------------------------------------------------------------
// XML parts small enough to hold as a DOM (XmlText.cpp)
// ---------------------------------------------------------------------------------------
std::unique_ptr<pugi::xml_document> ParseXml(const std::string& text, const char* what);
std::string SaveXml(const pugi::xml_document& doc);
// Decodes the _xHHHH_ escapes the file format uses for control characters.
std::string DecodeEscapes(std::string s);
bool EndsWith(std::string_view s, std::string_view tail);
// The attribute, added when the element has none of that name.
pugi::xml_attribute EnsureAttr(pugi::xml_node node, const char* name);

// ---------------------------------------------------------------------------------------
// Relationships (Relationships.cpp)
// ---------------------------------------------------------------------------------------
extern const char* const kRelWorksheet;
extern const char* const kRelSharedStrings;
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
extern const char* const kSpreadsheetNamespace;
// Appends the text of every item of the shared strings part to `texts`, which then count
// them as the file's.
void ReadSharedStrings(TextPool& texts, const Package& package, const Part& part);
// The text of a string item (<si>, or a cell's <is>) at its start tag, formatting runs
// joined; reads on to its end tag. Escapes are not decoded yet.
std::string ItemText(XmlReader& xml);
// The shared strings part: the items of `original` as they were, then `added` (texts by
// number); `references` is how many cells of the written sheets point into it.
std::string SharedStringsXml(const TextPool& texts, const Package& package, const Part* original,
                             const std::vector<uint32_t>& added, uint64_t references);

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

}  // namespace workbook::detail
