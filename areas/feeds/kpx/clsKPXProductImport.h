#pragma once
// Reads the KPX distributor's product list workbook (first sheet, from row 1 to the first row
// whose columns 1 and 2 are both blank): each row whose column 1 is a number and column 2 holds
// a description adds that product to KPXProduct, with no product type, unless the table held
// the number when the import started. Heading rows and other rows are skipped. The workbook is
// not changed; nothing is deleted or assigned.
//
// Import returns the number of products added (0 after a cancel), which the product window
// reports; problems are collected as messages (HasErrors, ErrorMessages, ErrorCount), never
// raised.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/Collectors.h"

namespace forms { class Form; }
namespace workbook { class Worksheet; }

class clsKPXProductImport {
public:
    bool HasErrors() const { return hasErrors_; }
    std::vector<std::string> ErrorMessages() const { return messages_.Messages(); }
    int16_t ErrorCount() const { return static_cast<int16_t>(messages_.MessageCount()); }

    int32_t Import(forms::Form* caller);
    void AddErrorMsg(const std::string& text);

private:
    void ReadLine(workbook::Worksheet& sheet, int32_t row);
    bool IsRowBlank(workbook::Worksheet& sheet, int32_t row);
    bool IsNewProduct(int32_t majorMinorID) const { return products_.count(majorMinorID) == 0; }

    bool hasErrors_ = false;
    clsMessenger messages_;
    std::unordered_set<int32_t> products_;   // as read at the start
    std::unordered_set<int32_t> added_;
};
