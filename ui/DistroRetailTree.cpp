#include "ui/DistroRetailTree.h"

#include "common/FrameWork.h"
#include "common/clsCounter.h"
#include "data/clsDB.h"
#include "platform/controls/TreeView.h"
#include "ui/TreeViewMaint.h"

namespace DistroRetailTree {

void RetailDistroTreePopulate(controls::TreeView& tree, bool /*activeOnly*/) {
    try {
        // Past 999 the counter writes three letters: AAC, AAD, … one per distributor node.
        clsCounter counter;
        counter.setCounterVal(1000);
        auto rs = gDB().DBExec()->RunSQLReturnRS("DistroRetailTreePopulate", {});
        int32_t previousRetailer = 0;
        std::string retailerKey;
        if (rs->State() == ado::adStateOpen && !(rs->BOF() && rs->EOF_())) {
            for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
                const int32_t retailer = FrameWork::ConvertType((*rs)(basic::Variant("RetailerRegionID")), basic::vbLong).toLong();
                if (retailer != previousRetailer) {
                    retailerKey = TreeViewMaint::GetStringKeySpecial(retailer, "rrr");
                    const std::string text = FrameWork::ConvertType((*rs)(basic::Variant("RetailerRegionDesc")), basic::vbString).toString();
                    TreeViewMaint::TreeViewAddRoot(tree, text, retailerKey, "LetterR", "LetterR")->setTag("RETAILROOT");
                    previousRetailer = retailer;
                }
                const int32_t distributor =
                    FrameWork::ConvertType((*rs)(basic::Variant("DistributorRegionID")), basic::vbLong).toLong();
                if (distributor == 0) continue;   // the retailer alone
                counter.GetNext();
                const std::string text = FrameWork::ConvertType((*rs)(basic::Variant("DistributorRegionName")), basic::vbString).toString();
                TreeViewMaint::AddTreeChild(tree, retailerKey, text,
                                            TreeViewMaint::GetStringKeySpecial(distributor, counter.GetCurrent()), "LetterD",
                                            "LetterD")
                    ->setTag("DISTRO");
            }
        }
        rs->Close();
    } catch (...) { basic::Reraise("[DistroRetailTree_RetailDistroTreePopulate]"); }
}

}  // namespace DistroRetailTree
