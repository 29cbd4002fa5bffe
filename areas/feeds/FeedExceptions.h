#pragma once
// What a feed import could not handle fully, one object per problem: an unexpected error
// (Critical), a row that fails validation, a ship-to whose retailer root or store was not found,
// a sales line whose ship-to or product was not found. Each feed has its own interface
// (IKPXException, ITamberException) and its six classes, all instances of the templates here.
// An import keeps them in the order they arose; the exceptions windows list them. The four
// kinds about a record hold the very record object the import keeps, so a window that reads
// it later sees it stored, with its ID.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace feeds {

class IFeedException {
public:
    virtual ~IFeedException() = default;
    virtual int32_t RowID() const = 0;
    virtual void setRowID(int32_t row) = 0;
    virtual std::string Message() const = 0;
    virtual void setMessage(const std::string& message) = 0;
    virtual int32_t ExceptionType() const = 0;
    virtual std::string ExceptionTypeString() const = 0;
};

enum ExceptionKind : int32_t {
    kCritical = 0, kValidation = 1, kRootMatch = 2, kStoreMatch = 3, kShiptoMatch = 4, kProductMatch = 5
};

// The row number and message every kind keeps, read and written through the interface as well.
template <class Interface, int32_t Kind>
class ExceptionBase : public Interface {
public:
    int32_t LocalRowID() const { return rowID_; }
    void setLocalRowID(int32_t row) { rowID_ = row; }
    const std::string& LocalMessage() const { return message_; }
    void setLocalMessage(std::string message) { message_ = std::move(message); }

    int32_t RowID() const override { return rowID_; }
    void setRowID(int32_t row) override { rowID_ = row; }
    std::string Message() const override { return message_; }
    void setMessage(const std::string& message) override { message_ = message; }
    int32_t ExceptionType() const override { return Kind; }
    std::string ExceptionTypeString() const override {
        static const char* const names[] = {"Critical", "Validation", "Root Match", "Store Match", "Shipto Match",
                                            "Product Match"};
        return names[Kind];
    }

private:
    int32_t rowID_ = 0;
    std::string message_;
};

// A kind about one record (a ship-to, a sales line).
template <class Interface, class Record, int32_t Kind>
class RecordException : public ExceptionBase<Interface, Kind> {
public:
    const std::shared_ptr<Record>& record() const { return record_; }
    void setRecord(std::shared_ptr<Record> record) { record_ = std::move(record); }

private:
    std::shared_ptr<Record> record_;
};

// Appends a Critical exception; when even that fails, one saying so on row 0 in its place.
template <class Critical, class List>
void AppendCritical(List& list, const std::string& message, int32_t row) {
    try {
        auto critical = std::make_shared<Critical>();
        critical->setLocalMessage(message);
        critical->setLocalRowID(row);
        list.push_back(critical);
    } catch (const std::exception& e) {
        try {
            auto fallback = std::make_shared<Critical>();
            fallback->setLocalMessage(std::string("Error in AddException_Critical: ") + e.what());
            list.push_back(fallback);
        } catch (...) {
        }
    }
}

// Appends an exception about `record`; when that fails, a Critical one on row 0 names the step
// ("Error in AddException_MatchRoot: …").
template <class Kind, class Critical, class List, class Record>
void AppendRecordException(List& list, const std::string& step, const std::string& message, int32_t row,
                           const std::shared_ptr<Record>& record) {
    try {
        auto e = std::make_shared<Kind>();
        e->setRecord(record);
        e->setLocalMessage(message);
        e->setLocalRowID(row);
        list.push_back(e);
    } catch (const std::exception& failure) {
        AppendCritical<Critical>(list, "Error in " + step + ": " + failure.what(), 0);
    }
}

}  // namespace feeds
