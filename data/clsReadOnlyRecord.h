#pragma once
// A record the program reads through the gateway's queries but does not write yet: adding,
// updating and deleting its row are refused. AddRow and UpdateRow raise error 445 ("Object
// doesn't support this action") with the record's tag; DeleteRow answers false. A class that
// comes to write its rows overrides the three statements.
#include <string>

#include "data/clsRecord.h"
#include "platform/basic/Error.h"

class clsReadOnlyRecord : public clsRecord {
protected:
    explicit clsReadOnlyRecord(std::string recordName) : clsRecord(std::move(recordName), DeleteStyle::A) {}

    std::string insertSQL() const override { refuse(); }
    std::string updateSQL() const override { refuse(); }
    std::string deleteSQL() const override { refuse(); }

private:
    static constexpr int32_t kNotSupported = 445;
    [[noreturn]] void refuse() const {
        basic::Raise(kNotSupported, "Ledgra", "Object doesn't support this action: " + recordName() + " rows are only read.");
    }
};
