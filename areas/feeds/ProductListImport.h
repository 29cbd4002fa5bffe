#pragma once
// The product list import both feeds share (clsKPXProductImport, clsTamberProductImport): the
// first sheet, from row 1 (KPX) or the first row of its used range (Tamber) to the first row
// whose columns 1 and 2 are both blank; each row whose
// column 1 is a number (rounded to a whole one, halves to the even one) and column 2 holds a
// description adds that product to the feed's product map, with no product type, unless the map
// held the number when the import started. Heading rows and other rows are passed over without
// a message. The workbook is not changed; nothing is deleted or mapped. A description longer than
// its column is the row's error message, naming the field. A user who may not change data is
// refused: nothing is asked or stored, and Import returns 0.
//
// Problems are collected as messages (HasErrors, ErrorMessages, ErrorCount), never raised.
// `Feed` names the feed's record and gateway calls, what Import counts and whether a code added
// earlier in the same run is passed over (see clsKPXProductImport.h).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/Collectors.h"

namespace forms { class Form; }
namespace workbook { class Worksheet; }

namespace feeds {

template <class Feed>
class ProductListImport {
public:
    bool HasErrors() const { return hasErrors_; }
    std::vector<std::string> ErrorMessages() const { return messages_.Messages(); }
    int16_t ErrorCount() const { return static_cast<int16_t>(messages_.MessageCount()); }

    // The feed's count (Feed::kCountRowsRead: the rows read before the list ended, counted from
    // its first row; otherwise the products added); 0 after a cancel.
    int32_t Import(forms::Form* caller);
    void AddErrorMsg(const std::string& text);

private:
    void ReadLine(workbook::Worksheet& sheet, int32_t row);
    bool IsRowBlank(workbook::Worksheet& sheet, int32_t row);
    bool IsNewProduct(int32_t majorMinorID) const;

    bool hasErrors_ = false;
    clsMessenger messages_;
    std::unordered_set<int32_t> products_;   // as read at the start
    std::unordered_set<int32_t> added_;
    int descriptionSize_ = 0;   // the description column's declared size
};

}  // namespace feeds
