#pragma once
// "Select Distributor": picks a distributor region from the whole distributor tree, or,
// when AllowNone is set, an explicit choice of none (ID 0). After the modal show: FormCancel,
// then DistributorRegionID (-1 after Cancel) and DistributorRegionDesc.
//
//   auto& dlg = forms::Default<fChooseDistro>();
//   dlg.setAllowNone(false);
//   dlg.LoadData(current);
//   dlg.ShowModal();
//   if (!dlg.FormCancel()) use(dlg.DistributorRegionID());
#include "ui/ChooserDialog.h"

class fChooseDistro : public ui_detail::ChooserDialog {
    Q_OBJECT
public:
    fChooseDistro();

    bool AllowNone() const { return allowNone_; }
    // Also shows or hides the No Selection button.
    void setAllowNone(bool allow);
    // Refills the tree and preselects the ID; an ID without a node shows "[None]" and is kept.
    void LoadData(int32_t distributorRegionID);
    int32_t DistributorRegionID() const { return chosen_; }
    // The chosen node's text; empty for 0 or less. An ID that has no node (the kept one of
    // LoadData) raises 35601 "Element not found": a caller reading it must expect that.
    std::string DistributorRegionDesc() const;

    controls::TreeView* tvDistros;
    QLabel* Label2;
    controls::TextBox* txtChosen;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdNoSelection;

protected:
    void selectChosen() override;
    void okClicked() override;

private:
    void LoadDistributors();
    bool allowNone_ = false;
};
