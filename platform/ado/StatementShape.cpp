#include "platform/ado/StatementShape.h"

#include <cctype>
#include <string>

#include "platform/basic/Strings.h"

namespace ado {

namespace {

bool isShapeWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '$'; }

}  // namespace

StatementShape shapeOf(std::string_view sql) {
    StatementShape shape;
    bool first = true;
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            char close = c == '[' ? ']' : c;
            ++i;
            while (i < sql.size()) {
                if (sql[i] == close) {
                    if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            first = false;
        } else if (isShapeWordChar(c)) {
            size_t start = i;
            while (i < sql.size() && isShapeWordChar(sql[i])) ++i;
            std::string word = basic::UCase(sql.substr(start, i - start));
            if (first) {
                shape.insert = word == "INSERT" || word == "REPLACE";
                shape.dml = shape.insert || word == "UPDATE" || word == "DELETE" || word == "WITH";
                shape.schemaChange = word == "CREATE" || word == "DROP" || word == "ALTER";
                first = false;
            }
            if (word == "UNION" || word == "INTERSECT" || word == "EXCEPT" || word == "DISTINCT")
                shape.derivedRows = true;
        } else {
            ++i;
        }
    }
    return shape;
}

}  // namespace ado
