#pragma once
// Find and Filter criteria: "Col = 5", "Name = 'O''Hara'", "Col = Null", "Day >= #1/31/2009#",
// "Name LIKE 'Ab*'", clauses joined by AND / OR with parentheses. Text compares without
// regard to case and trailing blanks, as the database does.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Rows.h"
#include "platform/basic/Variant.h"

namespace ado::detail {

class Criterion {
public:
    struct Node;
    // Raises adoerr::InvalidArgument with a description of what is wrong in `text`.
    static Criterion parse(std::string_view text);
    // Field names the criterion uses, in order of appearance.
    std::vector<std::string> fieldNames() const;
    // Whether row `row` of `rows` matches; `fieldIndex` maps each name of fieldNames() to its
    // column.
    bool matches(const Rows& rows, size_t row, const std::vector<int>& fieldIndex) const;

    std::shared_ptr<Node> root;
};

}  // namespace ado::detail
