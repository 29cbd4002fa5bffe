#pragma once
// "Select Retailer": picks a retailer region (retailer, division or store), or none (ID 0).
// After the modal show: FormCancel, then RetailerRegionID (-1 after Cancel) and
// RetailerRegionDesc. A state filter ("CAD") limits the tree to the stores of that state.
#include "ui/ChooserDialog.h"

class fChooseRetailer : public ui_detail::ChooserDialog {
    Q_OBJECT
public:
    fChooseRetailer();

    // Refills the tree (with the state filter, "" for none) and preselects the ID. An ID
    // without a node (a store outside the filter, a region deleted since) shows "[None]" and
    // is kept, so OK hands it back unchanged.
    void LoadData(int32_t retailerRegionID, const std::string& stateFilter);
    int32_t RetailerRegionID() const { return chosen_; }
    // The chosen node's text; empty for 0 or less. An ID that has no node (the kept one of
    // LoadData) raises 35601 "Element not found": a caller reading it must expect that.
    std::string RetailerRegionDesc() const;

    controls::TreeView* tvRetailers;
    QLabel* Label1;
    controls::TextBox* txtRetailerChosen;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdNoSelection;

protected:
    void selectChosen() override;
    void okClicked() override;
    void Form_Activate() override;

private:
    void LoadRetailers(const std::string& stateFilter);
};
