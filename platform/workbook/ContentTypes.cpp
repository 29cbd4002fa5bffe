// The content types part: the type each part of the package has.
#include <pugixml.hpp>

#include "platform/workbook/Parts.h"

namespace workbook::detail {

const char* const kTypeWorksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const char* const kTypeSharedStrings = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
const char* const kTypeWorkbook = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
const char* const kTypeTemplate = "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";

void SetOverride(pugi::xml_node types, const std::string& part, const char* contentType) {
    std::string name = "/" + part;
    for (auto o : types.children("Override"))
        if (name == o.attribute("PartName").value()) {
            auto a = o.attribute("ContentType");
            (a ? a : o.append_attribute("ContentType")) = contentType;
            return;
        }
    auto o = types.append_child("Override");
    o.append_attribute("PartName") = name.c_str();
    o.append_attribute("ContentType") = contentType;
}

bool IsTemplatePart(pugi::xml_node types, const std::string& part) {
    bool isTemplate = false;
    for (auto o : types.children("Override"))
        if ("/" + part == o.attribute("PartName").value())
            isTemplate = std::string(o.attribute("ContentType").value()).find(".template.") != std::string::npos;
    return isTemplate;
}

}  // namespace workbook::detail
