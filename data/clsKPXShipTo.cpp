#include "data/clsKPXShipTo.h"

int32_t clsKPXShipTo::AddRow(const std::string& dataSource) {
    // Only this call carries the code: an insert that UpdateRow starts later sends none.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{rovellInsert_};
    rovellInsert_ = !dataSource.empty();
    return clsRecord::AddRow();
}

std::string clsKPXShipTo::insertSQL() const { return clsFeedShipTo::insertSQL() + (rovellInsert_ ? ",'ROV'" : ""); }
