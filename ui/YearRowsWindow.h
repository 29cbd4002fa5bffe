#pragma once
// A bound list of one region's yearly rows (a year and one value, keyed by an ID column the
// list hides) with its add dialog: the retailer's projected volumes and the older yearly
// accrual amounts of retailers and builders. The list window fills itself when it is given its
// region; Insert opens the add dialog for the region and fills the list again whether or not a
// row was added; Delete asks, deletes the current row's stored row by its ID and fills the list
// again. A window supplies its rows, its add dialog and its delete.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "ui/BoundListWindow.h"

class QLabel;
class QPushButton;
namespace ado { class Recordset; }
namespace controls {
class DTPicker;
class TextBox;
}  // namespace controls

namespace ui {

// The add dialog: a year picker with its label above, a value box with its label above, and OK
// and Cancel on the right. The window supplies what OK checks and stores.
class YearValueDialog : public forms::Form {
public:
    // The object names of the year's label, the value's label and the value box.
    struct Names {
        const char* yearLabel;
        const char* valueLabel;
        const char* valueBox;
    };

    void setRegionID(int32_t id) { regionID_ = id; }
    int32_t RegionID() const { return regionID_; }
    // The four-digit year of the picker's date.
    int32_t GetYear() const;
    void CancelButton_Click() { Hide(); }

    QLabel* const yearLabel;
    controls::DTPicker* const dtYear;
    QLabel* const valueLabel;
    controls::TextBox* const valueBox;
    QPushButton* const OKButton;
    QPushButton* const CancelButton;

protected:
    YearValueDialog(const char* name, const char* caption, const char* valueCaption, const Names& names);
    virtual void OKButton_Click() = 0;

    int32_t regionID_ = 0;
};

class YearRowsWindow : public BoundListWindow {
public:
    // Stores the region and fills the list.
    void setRegionID(int32_t id);
    int32_t RegionID() const { return regionID_; }

protected:
    // `keyField` names the rows' ID column.
    YearRowsWindow(const char* name, const char* caption, const char* listName, const char* keyField);

    virtual std::shared_ptr<ado::Recordset> readRows() const = 0;
    // A new add dialog of the window's kind (the window loads, shows and unloads it).
    virtual YearValueDialog* makeAddDialog() const = 0;
    virtual void deleteStored(int32_t id) const = 0;

    void insertRow() override;
    void deleteRow() override;
    // The ID column hidden, a narrow row-marker column, and the shown columns sharing the rest
    // beside a vertical scroll bar.
    void afterDataRefresh() override;
    // Reads the region's rows and binds the list to them.
    void populate();
    // The ID column, -1 when the rows have none.
    long keyColumn() const;

private:
    std::string keyField_;
    int32_t regionID_ = 0;
    std::shared_ptr<ado::Recordset> rows_;
};

}  // namespace ui
