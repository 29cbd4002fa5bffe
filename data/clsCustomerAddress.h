#pragma once
// The address of one customer (CustomerAddresses): a distributor, retailer or builder region
// named by its ID and its type code ("D", "R", "B"), with street, city, state, zip, phone, fax,
// contact and e-mail, and the customer's field technical manager. A customer has one row: AddRow
// first looks for it and updates it when there is one. Stored procedures; deletes report
// failure as false.
#include "data/clsRecord.h"

class clsCustomerAddress : public clsRecord {
public:
    clsCustomerAddress() : clsRecord("CustomerAddress", DeleteStyle::A) {}
    std::string typeName() const override { return "clsCustomerAddress"; }
    std::string DescribedAs() const override;

    int32_t AddressID() const { return id_; }
    void setAddressID(int32_t id) { id_ = id; }
    const std::string& Phone() const { return phone_; }
    void setPhone(std::string phone) { phone_ = std::move(phone); }
    int32_t RegionID() const { return regionID_; }
    void setRegionID(int32_t id) { regionID_ = id; }
    // The variant texts: an empty text is Null. Address, City, State and Zip are sent as Null
    // when empty; Fax, Contact, Email and RegionTypeCode as ''.
    const basic::Variant& City() const { return city_; }
    void setCity(const basic::Variant& value) { city_ = textOrNull(value); }
    const basic::Variant& Zip() const { return zip_; }
    void setZip(const basic::Variant& value) { zip_ = textOrNull(value); }
    const basic::Variant& Address() const { return address_; }
    void setAddress(const basic::Variant& value) { address_ = textOrNull(value); }
    const basic::Variant& State() const { return state_; }
    void setState(const basic::Variant& value) { state_ = textOrNull(value); }
    const basic::Variant& RegionTypeCode() const { return regionTypeCode_; }
    void setRegionTypeCode(const basic::Variant& value) { regionTypeCode_ = textOrNull(value); }
    const basic::Variant& Fax() const { return fax_; }
    void setFax(const basic::Variant& value) { fax_ = textOrNull(value); }
    const basic::Variant& Contact() const { return contact_; }
    void setContact(const basic::Variant& value) { contact_ = textOrNull(value); }
    const basic::Variant& Email() const { return email_; }
    void setEmail(const basic::Variant& value) { email_ = textOrNull(value); }
    // Free slots for an error category and message; no column.
    const basic::Variant& ErrorCategory() const { return errorCategory_; }
    void setErrorCategory(const basic::Variant& value) { errorCategory_ = textOrNull(value); }
    const basic::Variant& ErrorMessage() const { return errorMessage_; }
    void setErrorMessage(const basic::Variant& value) { errorMessage_ = textOrNull(value); }

    // The customer's field technical manager: a value that passes the numeric test, or Null.
    // Setting it also looks up RSManagerName (a failed lookup raises and leaves the name as
    // it was). Sent as 0 by AddRow and as Null by UpdateRow when it is no number.
    const basic::Variant& FTM_ID() const { return ftmID_; }
    void setFTM_ID(const basic::Variant& value);
    // The regional sales manager above FTM_ID as of its last setting; not a column.
    const std::string& RSManagerName() const { return rsManagerName_; }
    // "" for a Null argument, without a query; otherwise the regional sales manager above
    // field technical manager `ftmID`.
    std::string FindRSManagerMatch(const basic::Variant& ftmID) const;

protected:
    std::string storedRowSQL() const override { return rowOf("CustomerAddresses", "AddressID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsCustomerAddress>(*this); }
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    // A new record takes the customer's stored row when there is one.
    void beforeAdd() override;
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override { return "exec CustomerAddressDeleteRow " + std::to_string(id_); }
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string nullable(const basic::Variant& value) const { return util_.SQLFormatChar(value, true); }
    std::string quoted(const basic::Variant& value) const { return util_.SQLFormatChar(value, false); }

    int32_t id_ = 0;
    int32_t regionID_ = 0;
    std::string phone_;
    std::string rsManagerName_;
    basic::Variant regionTypeCode_, address_, city_, state_, zip_, fax_, contact_, email_, ftmID_;
    basic::Variant errorCategory_, errorMessage_;
};
