// The package as a whole: the parts a workbook is made of and how they refer to each other
// (the workbook part with its sheets and defined names, its relationships, the content
// types), read from a file and written to one. Parts the engine does not handle, and sheets
// nobody changed, go into the next file exactly as they were read.
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/workbook/Parts.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/XmlReader.h"

namespace workbook::detail {

// Builds the smallest package a new book starts from. It holds the content types, root
// relationships pointing at xl/workbook.xml, a workbook with an empty sheets list and full
// calculation on load, workbook relationships naming styles.xml, and an empty styles part.
Package BookModel::newPackage() {
    std::vector<Part> p;
    p.push_back({"[Content_Types].xml",
                 -1,
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)"});
    p.push_back({"_rels/.rels",
                 -1,
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"});
    p.push_back({"xl/workbook.xml",
                 -1,
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr/><bookViews><workbookView activeTab="0"/></bookViews><sheets/><calcPr calcId="191029" fullCalcOnLoad="1"/></workbook>)"});
    p.push_back({"xl/_rels/workbook.xml.rels",
                 -1,
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)"});
    p.push_back({"xl/styles.xml", -1, ""});
    return Package::ofParts(std::move(p));
}

// ---------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------
void BookModel::loadPackage(Package p) {
    package = std::move(p);
    // Returns a part's text, or nothing when the package lacks that name, so optional parts
    // (workbook rels, styles) can fall back instead of failing.
    auto partText = [&](const std::string& name) -> std::optional<std::string> {
        if (const Part* part = package.find(name)) return PartXml(package, *part);
        return std::nullopt;
    };
    auto types = partText("[Content_Types].xml");
    auto rootRels = partText("_rels/.rels");
    // Both of these parts must exist before anything else is read; Fail is called if either is
    // missing.
    if (!types || !rootRels) Fail("The file is not an Office Open XML workbook.");
    typesDom = ParseXml(*types, "[Content_Types].xml");
    auto rr = ParseXml(*rootRels, "_rels/.rels");
    workbookPart.clear();
    // The workbook part is found by a relationship type ending in /officeDocument, not by a fixed
    // name. With several such relationships the last one wins; with none, workbookPart stays
    // empty.
    for (auto r : rr->child("Relationships").children("Relationship"))
        if (EndsWith(r.attribute("Type").value(), "/officeDocument")) workbookPart = ResolveTarget("", r.attribute("Target").value());
    auto wb = partText(workbookPart);
    if (!wb) Fail("The file is not an Office Open XML workbook (no workbook part).");
    // Template status comes from the content type declared for the workbook part. savePackage
    // compares it with the requested type to decide whether the workbook must be rewritten.
    isTemplate = IsTemplatePart(typesDom->child("Types"), workbookPart);
    workbookDom = ParseXml(*wb, workbookPart.c_str());
    std::string relsName = RelsPartOf(workbookPart);
    auto rels = partText(relsName);
    // A workbook with no relationships part gets an empty Relationships element. The lookup loop
    // below and the relationship edits in savePackage can then treat it like one that was read.
    relsDom = ParseXml(rels ? *rels : std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>"),
                       relsName.c_str());
    struct Rel {
        std::string type, target;
    };
    std::unordered_map<std::string, Rel> relMap;
    for (auto r : relsDom->child("Relationships").children("Relationship")) {
        Rel rel{r.attribute("Type").value(), ResolveTarget(workbookPart, r.attribute("Target").value())};
        // Shared strings and styles are located by relationship type; each takes the target of the
        // last matching relationship.
        if (EndsWith(rel.type, "/sharedStrings")) sharedStringsPart = rel.target;
        if (EndsWith(rel.type, "/styles")) stylesPart = rel.target;
        // Relationships are keyed by Id so that each sheet's r:id can be looked up below.
        relMap[r.attribute("Id").value()] = std::move(rel);
    }
    texts.clear();
    if (!sharedStringsPart.empty())
        if (const Part* s = package.find(sharedStringsPart)) ReadSharedStrings(texts, package, *s);
    // When no styles relationship exists, styles.load gets empty text, and stylesPart becomes
    // xl/styles.xml, the name a changed styles part is saved under.
    auto st = stylesPart.empty() ? std::nullopt : partText(stylesPart);
    if (stylesPart.empty()) stylesPart = "xl/styles.xml";
    styles.load(st ? *st : std::string(), stylesPart);

    auto root = workbookDom->child("workbook");
    // Strict mode depends only on the workbook root's default namespace. It later chooses the
    // relationship types written for new parts.
    strict = std::string_view(root.attribute("xmlns").value()) == kStrictSpreadsheetNamespace;
    date1904 = root.child("workbookPr").attribute("date1904").as_bool();
    activeTab = root.child("bookViews").child("workbookView").attribute("activeTab").as_int();
    sheets.clear();
    for (auto s : root.child("sheets").children("sheet")) {
        auto m = std::make_unique<SheetModel>();
        m->name = s.attribute("name").value();
        m->sheetId = s.attribute("sheetId").as_uint();
        m->state = s.attribute("state").value();
        // An explicit state="visible" is stored as empty, the same as a missing state, so saving
        // writes no state attribute for it.
        if (m->state == "visible") m->state.clear();
        m->relId = s.attribute("r:id").value();
        // Any other attributes are kept with their values, and the sheets element is rebuilt with
        // them on save.
        for (auto a : s.attributes()) {
            std::string_view an = a.name();
            if (an != "name" && an != "sheetId" && an != "state" && an != "r:id") m->sheetAttributes.emplace_back(an, a.value());
        }
        auto it = relMap.find(m->relId);
        // A sheet whose r:id names no relationship stops loading. A chart's part may be absent,
        // but a worksheet's may not.
        if (it == relMap.end()) Fail("The sheet " + m->name + " of the workbook has no part.");
        m->partName = it->second.target;
        m->dirty = false;
        // Any relationship type not ending in /worksheet marks the sheet as a chart. Its part is
        // neither read nor written by savePackage, so it is copied as it was.
        m->chart = !EndsWith(it->second.type, "/worksheet");
        const Part* part = package.find(m->partName);
        if (!m->chart) {
            if (!part) Fail("The sheet " + m->name + " of the workbook has no part.");
            ReadSheet(*this, *m, package, *part);
        }
        newSheet(std::move(m));
    }
    // An out-of-range activeTab, whether negative or too large, falls back to the first sheet.
    if (activeTab < 0 || activeTab >= int(sheets.size())) activeTab = 0;
    watchesForeignValues = false;
    // This is true when foreignValue() holds for at least one cell of any sheet.
    for (const auto& ws : sheets)
        for (const auto& [r, row] : ws->model().rows)
            for (const auto& c : row.cells) watchesForeignValues |= c.foreignValue();
    notedEdits.clear();
    notedNames.clear();
    names.clear();
    for (auto d : root.child("definedNames").children("definedName")) {
        NameData nd;
        nd.name = d.attribute("name").value();
        nd.refersTo = d.text().get();
        nd.hidden = d.attribute("hidden").as_bool();
        // localSheetId is a position in the sheets list. An index outside that list leaves the
        // scope unset instead of failing.
        if (auto l = d.attribute("localSheetId")) {
            int idx = l.as_int();
            if (idx >= 0 && idx < int(sheets.size())) nd.scope = sheets[idx].get();
        }
        // Any other attribute is kept as ready-made text: a space, the name, then the value passed
        // through AppendEscaped inside quotes. That text is pasted back unchanged when the names
        // are written.
        for (auto a : d.attributes()) {
            std::string an = a.name();
            if (an == "name" || an == "localSheetId" || an == "hidden") continue;
            nd.extraAttrs += " " + an + "=\"";
            AppendEscaped(nd.extraAttrs, a.value(), true);
            nd.extraAttrs += "\"";
        }
        names.push_back(std::move(nd));
    }
    // Damage in a part nothing read is found now, not when the part is copied on saving.
    package.checkUnread();
    // After loading there is nothing to save. Structure and names are clean here, and every sheet
    // was marked clean as it was read.
    structureDirty = false;
    namesEditedSinceSave.clear();
}

// ---------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------
void BookModel::savePackage(const std::string& path, bool asTemplate) {
    PackageWriter writer(path);
    settleStale();  // a foreign value gone stale changes what its sheet holds
    // This runs before the dirty flags are gathered, so any sheet it marks is written.
    markSheetsReadingChanges();
    bool anySheetDirty = false;
    for (const auto& ws : sheets)
        if (ws->model().dirty) anySheetDirty = true;
    // Switching between template and workbook is enough on its own to rewrite the workbook, its
    // rels and the content types.
    bool typeChange = asTemplate != isTemplate;
    bool wbDirty = structureDirty || anySheetDirty || typeChange;

    auto typesRoot = typesDom->child("Types");
    auto relsRoot = relsDom->child("Relationships");
    std::set<std::string> dropped;                    // parts of the package left out
    std::map<std::string, std::string> replaced;      // part → new bytes
    std::map<std::string, DeflatedPart> written;      // sheet part → its XML, deflated
    std::vector<std::string> added;                   // new parts, in the order they go in

    // The calculation chain lists formula cells by address; once cells have moved it is
    // wrong, and a wrong one makes the spreadsheet program repair the file. It is optional.
    if (anySheetDirty) {
        // next is taken before r may be removed, so removing a calcChain relationship does not
        // break the walk.
        for (auto r = relsRoot.first_child(); r;) {
            auto next = r.next_sibling();
            if (EndsWith(r.attribute("Type").value(), "/calcChain")) {
                std::string part = ResolveTarget(workbookPart, r.attribute("Target").value());
                dropped.insert(part);
                // The matching Override in the content types goes too; only the first match is
                // removed.
                for (auto o : typesRoot.children("Override"))
                    if ("/" + part == o.attribute("PartName").value()) {
                        typesRoot.remove_child(o);
                        break;
                    }
                relsRoot.remove_child(r);
                wbDirty = true;
            }
            r = next;
        }
    }

    // Where each text of the written sheets stands in the shared strings part: the file's
    // own at their places, the others after them as the sheets first use them.
    constexpr uint32_t kNone = UINT32_MAX;
    // This is captured before sharedStringsPart may be given a name below, so a newly created part
    // can be told apart from one that was read.
    const Part* sstOriginal = sharedStringsPart.empty() ? nullptr : package.find(sharedStringsPart);
    const uint32_t fileTexts = texts.fileCount();
    std::vector<uint32_t> sharedString, newTexts;
    uint64_t references = 0;
    if (anySheetDirty) {
        // sharedString maps each text id to its index in the written part. Ids below fileTexts
        // keep their place, and other ids are numbered in order of first use by written sheets.
        // For example, with fileTexts 3 and cells using ids 1, 8, 5, 8: id 1 stays 1, 8 becomes 3,
        // 5 becomes 4, and references is 4.
        sharedString.assign(texts.size(), kNone);
        for (uint32_t i = 0; i < fileTexts; ++i) sharedString[i] = i;
        for (const auto& ws : sheets) {
            SheetModel& m = ws->model();
            if (m.chart || !m.dirty) continue;
            for (const auto& [r, row] : m.rows)
                for (const auto& c : row.cells) {
                    if (c.kind() != CellData::Text) continue;
                    ++references;
                    if (sharedString[c.textId()] == kNone) {
                        sharedString[c.textId()] = fileTexts + uint32_t(newTexts.size());
                        newTexts.push_back(c.textId());
                    }
                }
        }
    }

    // Sheets: parts for new sheets, the changed ones written.
    std::set<std::string> usedParts;
    // Every existing part name is reserved, so a new sheet takes the lowest free number. With
    // sheet1.xml and sheet3.xml present, the next one is sheet2.xml.
    for (const auto& p : package.parts()) usedParts.insert(p.name);
    for (size_t i = 0; i < sheets.size(); ++i) {
        SheetModel& m = sheets[i]->model();
        if (m.chart || !m.dirty) continue;
        // A sheet with no part or no relationship yet gets a new relationship, a content-type
        // override and a fresh part name.
        if (m.partName.empty() || m.relId.empty()) {
            int k = 1;
            while (usedParts.count("xl/worksheets/sheet" + std::to_string(k) + ".xml")) ++k;
            std::string part = "xl/worksheets/sheet" + std::to_string(k) + ".xml";
            usedParts.insert(part);
            std::string relId = UniqueRelId(relsRoot);
            auto rel = relsRoot.append_child("Relationship");
            rel.append_attribute("Id") = relId.c_str();
            rel.append_attribute("Type") = RelationshipType(strict, "worksheet").c_str();
            // Dropping the first three characters turns xl/worksheets/sheetN.xml into
            // worksheets/sheetN.xml.
            std::string target = part.substr(3);  // relative to xl/
            rel.append_attribute("Target") = target.c_str();
            SetOverride(typesRoot, part, kTypeWorksheet);
            // The part name and relId are recorded on the sheet only after its XML has been
            // produced.
            written[part] = WriteSheet(*this, sheets[i].get(), m, int(i) == activeTab, sharedString);
            m.partName = part;
            m.relId = relId;
        } else {
            written[m.partName] = WriteSheet(*this, sheets[i].get(), m, int(i) == activeTab, sharedString);
        }
        // A part the read package lacks is queued to go after the package's own parts.
        if (!package.find(m.partName)) added.push_back(m.partName);
    }

    // Shared strings
    if (anySheetDirty && fileTexts + newTexts.size() > 0) {
        // A book without a shared strings part gets xl/sharedStrings.xml with its own relationship
        // and override. That also forces the workbook rels and content types to be rewritten.
        if (sharedStringsPart.empty()) {
            sharedStringsPart = "xl/sharedStrings.xml";
            auto rel = relsRoot.append_child("Relationship");
            rel.append_attribute("Id") = UniqueRelId(relsRoot).c_str();
            rel.append_attribute("Type") = RelationshipType(strict, "sharedStrings").c_str();
            rel.append_attribute("Target") = "sharedStrings.xml";
            SetOverride(typesRoot, sharedStringsPart, kTypeSharedStrings);
            wbDirty = true;
        }
        // SharedStringsXml gets the original part (when there is one), the new text ids in the
        // order collected above, and the count of text cells in the written sheets.
        replaced[sharedStringsPart] = SharedStringsXml(texts, package, sstOriginal, newTexts, references, strict);
        if (!sstOriginal) added.push_back(sharedStringsPart);
    }

    // Styles are saved only when changed; an unchanged styles part is copied as it was read.
    if (styles.dirty()) {
        replaced[stylesPart] = styles.save();
        if (!package.find(stylesPart)) added.push_back(stylesPart);
    }

    if (wbDirty) {
        auto root = workbookDom->child("workbook");
        // sheets
        auto sheetsNode = root.child("sheets");
        // A workbook without sheets gets that element after bookViews. Its children are then
        // rebuilt from scratch in the current sheet order.
        if (!sheetsNode) sheetsNode = root.insert_child_after("sheets", root.child("bookViews"));
        sheetsNode.remove_children();
        uint32_t maxId = 0;
        for (const auto& ws : sheets) maxId = std::max(maxId, ws->model().sheetId);
        for (const auto& ws : sheets) {
            SheetModel& m = ws->model();
            // New sheets carry sheetId 0 and get ids above the largest in use. For example, ids 1,
            // 4, 0, 0 become 1, 4, 5, 6.
            if (m.sheetId == 0) m.sheetId = ++maxId;
            auto s = sheetsNode.append_child("sheet");
            s.append_attribute("name") = m.name.c_str();
            s.append_attribute("sheetId") = m.sheetId;
            if (!m.state.empty()) s.append_attribute("state") = m.state.c_str();
            s.append_attribute("r:id") = m.relId.c_str();
            for (const auto& [an, value] : m.sheetAttributes) s.append_attribute(an.c_str()) = value.c_str();
        }
        // active tab
        auto views = root.child("bookViews");
        if (!views) views = root.insert_child_before("bookViews", sheetsNode);
        auto view = views.child("workbookView");
        if (!view) view = views.append_child("workbookView");
        EnsureAttr(view, "activeTab") = activeTab;
        // firstSheet is reset to 0 when it points past the last sheet.
        if (auto fs = view.attribute("firstSheet"); fs && fs.as_int() >= int(sheets.size())) fs = 0;
        // names
        root.remove_child("definedNames");
        if (!names.empty()) {
            std::string xml = "<definedNames>";
            for (const auto& n : names) {
                xml += "<definedName name=\"";
                AppendEscaped(xml, n.name, true);
                xml += "\"";
                // localSheetId is written from the scope's current position, so a scoped name
                // follows its sheet when sheets are reordered or removed.
                if (n.scope) xml += " localSheetId=\"" + std::to_string(sheetIndex(n.scope)) + "\"";
                if (n.hidden) xml += " hidden=\"1\"";
                xml += n.extraAttrs;
                xml += ">";
                AppendEscaped(xml, n.refersTo, false);
                xml += "</definedName>";
            }
            xml += "</definedNames>";
            pugi::xml_document frag;
            frag.load_buffer(xml.data(), xml.size());
            // definedNames follows sheets and externalReferences
            pugi::xml_node after = root.child("externalReferences") ? root.child("externalReferences") : sheetsNode;
            root.insert_copy_after(frag.first_child(), after);
        }
        auto calcPr = root.child("calcPr");
        // A workbook without calcPr gets one after definedNames, or after sheets, with the same
        // calcId that newPackage writes.
        if (!calcPr) {
            pugi::xml_node after = root.child("definedNames") ? root.child("definedNames") : sheetsNode;
            calcPr = root.insert_child_after("calcPr", after);
            calcPr.append_attribute("calcId") = 191029;
        }
        // fullCalcOnLoad is set on every rewritten workbook, so the opening program recalculates
        // instead of relying on cached values.
        EnsureAttr(calcPr, "fullCalcOnLoad") = 1;
        replaced[workbookPart] = SaveXml(*workbookDom);
        // Only the template/workbook switch changes the type; a macro workbook stays one.
        if (asTemplate || isTemplate) SetOverride(typesRoot, workbookPart, asTemplate ? kTypeTemplate : kTypeWorkbook);
        // The workbook's rels and content types are saved whenever the workbook is, since
        // relationships or overrides may have changed above.
        replaced[RelsPartOf(workbookPart)] = SaveXml(*relsDom);
        replaced["[Content_Types].xml"] = SaveXml(*typesDom);
    }
    // The rels part of the workbook may be new.
    const std::string relsName = RelsPartOf(workbookPart);
    // When the workbook had no rels part (the empty one made at load), it is written and appended
    // even if the workbook itself is unchanged.
    if (!package.find(relsName)) {
        if (!replaced.count(relsName)) replaced[relsName] = SaveXml(*relsDom);
        added.push_back(relsName);
    }

    // The file: the package's parts in their order, changed or as they were, then the new ones.
    std::set<std::string> done;
    // put writes a part from written, or failing that from replaced, and returns true. It returns
    // false when the name is in neither, so the caller copies the part as read.
    auto put = [&](const std::string& name) {
        if (!done.insert(name).second) return true;  // a name the package holds twice goes in once
        if (auto it = written.find(name); it != written.end()) {
            writer.add(name, std::move(it->second));
            return true;
        }
        if (auto it = replaced.find(name); it != replaced.end()) {
            writer.add(name, std::move(it->second));
            return true;
        }
        // The name is un-marked on a false return, so done holds only names written from new
        // bytes.
        done.erase(name);
        return false;
    };
    // Parts go in the package's own order. Dropped ones (the calculation chain) are left out, and
    // every part put does not produce is copied unchanged.
    for (const auto& p : package.parts()) {
        if (dropped.count(p.name)) continue;
        if (!put(p.name)) writer.copy(package, p);
    }
    // New parts follow in the order added was filled: new sheets, shared strings, styles, then the
    // workbook rels.
    for (const auto& name : added) put(name);
    // commit returns the package as written, which replaces the one read below.
    Package result = writer.commit();

    // What was written is the package from now on: the texts are numbered as the shared
    // strings part now has them (texts only sheets not written hold come after them).
    if (anySheetDirty) {
        // After saving, text ids are renumbered to match the written part. Ids below fileTexts
        // stay, ids from written sheets take the index assigned above, and ids used only by
        // unwritten sheets are appended after those. For example, with 3 file texts and 2 new
        // ones, an unwritten sheet's id 9 becomes 5.
        std::vector<uint32_t> keep = newTexts;
        for (const auto& ws : sheets)
            for (auto& [r, row] : ws->model().rows)
                for (auto& c : row.cells) {
                    if (c.kind() != CellData::Text || c.textId() < fileTexts) continue;
                    uint32_t& to = sharedString[c.textId()];
                    if (to == kNone) {
                        to = fileTexts + uint32_t(keep.size());
                        keep.push_back(c.textId());
                    }
                    c.setText(to);
                }
        // texts.keep receives the ids in their new order. The file count grows only by the texts
        // now in the written part, so the texts appended for unwritten sheets stay beyond it.
        texts.keep(keep);
        texts.setFileCount(fileTexts + uint32_t(newTexts.size()));
    }
    package = std::move(result);
    // Everything now matches the written file: all sheets, structure and names are clean, and the
    // template status is the one just saved.
    for (const auto& ws : sheets) ws->model().dirty = false;
    structureDirty = false;
    namesEditedSinceSave.clear();
    isTemplate = asTemplate;
}

}  // namespace workbook::detail

namespace workbook {

// Reads a saved file back and passes each .xml and .rels part through XmlReader to its end. It
// returns the message of the first exception, or an empty string when every such part reads
// through.
std::string CheckWrittenPackage(const std::string& path) {
    using namespace detail;
    try {
        const Package p = Package::read(path);
        for (const auto& part : p.parts()) {
            // Drawings in the old vector markup (.vml) were never XML a strict reader takes.
            if (!EndsWith(part.name, ".xml") && !EndsWith(part.name, ".rels")) continue;
            XmlReader xml(XmlSource(p.stream(part)), part.name);
            // Every namespace prefix used in the part must be declared in it.
            xml.requireDeclaredPrefixes();
            // Parts the engine copies untouched may hold texts no cell could (a query's data in
            // custom XML): this checks their markup, not their texts' length.
            xml.allowTextsLongerThanCells();
            while (xml.next() != XmlReader::Done) {
            }
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace workbook
