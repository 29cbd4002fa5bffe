// Relationships parts: where a part's relationships are, and what their targets name.
#include <pugixml.hpp>

#include <cstring>

#include "platform/workbook/Parts.h"

namespace workbook::detail {

// Each namespace is listed in two spellings, the usual one and its strict counterpart.
// IsSpreadsheetNamespace accepts either spreadsheet URI, RelationshipType picks one by its flag,
// and StrictForm rewrites each usual spelling into its strict one.
const char* const kSpreadsheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kStrictSpreadsheetNamespace = "http://purl.oclc.org/ooxml/spreadsheetml/main";
const char* const kRelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kStrictRelationshipsNamespace = "http://purl.oclc.org/ooxml/officeDocument/relationships";

bool IsSpreadsheetNamespace(std::string_view uri) {
    return uri == kSpreadsheetNamespace || uri == kStrictSpreadsheetNamespace;
}

// Joins the chosen relationships namespace and the kind with a slash, e.g. strict false and kind
// "worksheet" give kRelationshipsNamespace + "/worksheet".
std::string RelationshipType(bool strict, std::string_view kind) {
    return std::string(strict ? kStrictRelationshipsNamespace : kRelationshipsNamespace) + "/" + std::string(kind);
}

std::string StrictForm(std::string xml) {
    for (auto [from, to] : {std::pair{kSpreadsheetNamespace, kStrictSpreadsheetNamespace},
                            std::pair{kRelationshipsNamespace, kStrictRelationshipsNamespace}}) {
        const std::string f = from;
        // The next search starts after the inserted text, so the strict URI put in is never
        // matched or replaced again.
        for (size_t at = xml.find(f); at != std::string::npos; at = xml.find(f, at)) {
            xml.replace(at, f.size(), to);
            at += std::strlen(to);
        }
    }
    return xml;
}

std::string ResolveTarget(const std::string& base, std::string target) {
    // A leading slash names the part from the package root, so only the slash is dropped and no
    // folding is done.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    // When base has no slash, rfind gives npos and npos + 1 wraps to 0, so dir is empty.
    std::string dir = base.substr(0, base.rfind('/') + 1);
    std::string path = dir + target;
    // fold "a/../"
    std::vector<std::string> out;
    size_t pos = 0;
    // The loop runs while pos equals path.size() as well, so the last segment is still handled.
    // For "xl/../customXml/item1.xml" the ".." pops "xl" and the result is "customXml/item1.xml".
    // Empty and "." segments are dropped, and a ".." with nothing left to pop is ignored.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string seg = path.substr(pos, next - pos);
        if (seg == "..") {
            if (!out.empty()) out.pop_back();
        } else if (!seg.empty() && seg != ".") {
            out.push_back(seg);
        }
        pos = next + 1;
    }
    std::string r;
    for (auto& s : out) r += (r.empty() ? "" : "/") + s;
    return r;
}

// "xl/worksheets/sheet1.xml" gives "xl/worksheets/_rels/sheet1.xml.rels", and a name with no slash
// gives "_rels/<name>.rels".
std::string RelsPartOf(const std::string& part) {
    auto slash = part.rfind('/');
    std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return dir + "_rels/" + file + ".rels";
}

// Tries rId1, rId2, … in turn and returns the first one that no Relationship child uses as its Id.
// The loop ends because the node has finitely many children.
std::string UniqueRelId(pugi::xml_node rels) {
    for (int i = 1;; ++i) {
        std::string id = "rId" + std::to_string(i);
        bool used = false;
        for (auto r : rels.children("Relationship"))
            if (id == r.attribute("Id").value()) {
                used = true;
                break;
            }
        if (!used) return id;
    }
}

}  // namespace workbook::detail
