#pragma once
// The routines windows call while they set themselves up, refresh a panel or close: the
// shared colours, a text box coloured by its enabled state, emptying a grid, the name of a
// region type, closing the retail rebate wizard; the pick-list loaders; and the message list.
//
// Pick lists come in three kinds of control: a plain combo box (text, key as item data), the
// code combo box (key and text, the value is the selected key), and a grid column's keyed
// list ("#key;text|#key;text", an empty text written as one blank).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/basic/Variant.h"

class QWidget;
namespace ado { class Recordset; }
namespace controls { class ComboBox; class Grid; class ZEVComboBox; }
namespace forms { class Form; }
class QLineEdit;
class QPlainTextEdit;

namespace LedgraForm {

// ---- window set-up ----
void DisplayColors(forms::Form& window);
// Sets the text and the enabled state; the background follows the theme: the base colour
// of edit boxes when enabled, the window colour when not.
void ResetTextBox(QLineEdit& box, bool enabled, const std::string& text);
void ResetTextBox(QPlainTextEdit& box, bool enabled, const std::string& text);
void resetgrid(controls::Grid& grid, bool enabled);
// "B" Builder, "D" Distributor, "R" Retailer; anything else "" (case counts).
std::string RegionTypeName(const std::string& code);
// Unloads the retail rebate wizard's windows, which call it again from their unload
// handlers; that inner call returns at once.
void RetailRebateUnloadForms();
// The windows it unloads, by name, in order.
const std::vector<std::string>& RetailRebateWizardForms();

// ---- the three fillers ----
// Appends one entry per row (the list is not cleared first).
void LoadCombo(controls::ComboBox& combo, ado::Recordset& rs, const std::string& keyField, const std::string& textField);
// Replaces the list; with keepValue the key selected before is selected again.
void LoadEnhancedCombo(controls::ZEVComboBox& combo, ado::Recordset& rs, const std::string& keyField,
                       const std::string& textField, bool keepValue);
// Replaces the column's list (column -1 is column 0).
void LoadGridColumnCombo(controls::Grid& grid, ado::Recordset& rs, const std::string& keyField,
                         const std::string& textField, int32_t column);

// ---- the loaders ----
// A plain combo or a grid column; any other control is left alone.
void LoadMillCombo(QWidget* control, int32_t column = 0);
// The amount types of "B" builders or "R" retailers, after a blank entry with key 0; a plain
// combo or a grid column. Another code fails (error 91) for a combo or a grid.
void LoadAmountTypeCombo(QWidget* control, const std::string& regionTypeCode, int32_t column = 0);
void LoadProductCombo(controls::ComboBox& combo);
void LoadBuilderRebateBaseTypeCombo(controls::ComboBox& combo);
// The code combo; any other control is taken as a grid (error 438 when it is none).
void LoadBuilderRebateBaseTypeEnhancedCombo(QWidget* control, int32_t column);
void LoadBuilderPayoutTypeEnhancedCombo(controls::ZEVComboBox& combo);
void LoadFTManagersEnhancedCombo(controls::ZEVComboBox& combo, bool allManagers);
void LoadRegionMarketEnhancedCombo(controls::ZEVComboBox& combo, bool unused);
// With a default that reads as yes, the first program is selected; without one, nothing.
void LoadTieredProgramsEnhancedCombo(controls::ZEVComboBox& combo, const std::string& regionTypeCode, int32_t regionID,
                                     const basic::Variant& defaultValue = basic::Variant::Missing());
void LoadRetailPayoutTypeEnhancedCombo(controls::ZEVComboBox& combo);
// The code combo, a grid (column 0), or a plain combo (error 438 when it is none of them).
void LoadRetailRebateTypeCombo(QWidget* control);
// The divisions below a top-level retailer: active ones and those serving as a division.
void LoadRetailerDivisionCombo(controls::ZEVComboBox& combo, const std::string& regionTypeCode, int32_t topLevelRetailerID);
// "B" builders, "R" top-level retailers (of one distributor when distributorID is not 0),
// anything else distributors; active regions only.
void LoadRegionPicklistCombo(controls::ZEVComboBox& combo, const std::string& regionTypeCode, int32_t distributorID,
                             bool keepValue);
// The KPX or Rovell feed's batches ("KPX" takes batches without a source too), newest first,
// each as its creation time (20 characters) and file name.
void LoadImportBatchCombo(controls::ZEVComboBox& combo, bool unused, const std::string& dataSource);
void LoadTamberBatchCombo(controls::ZEVComboBox& combo, bool unused);
// The years of the recordset's CoefYear column, after clearing the combo.
void LoadCoefficientYears(controls::ComboBox& combo, ado::Recordset& rs);

// ---- the message list ----
// Shows messages 0 … count - 1 in the Messages window, modally. `showCancel` is accepted and
// changes nothing: the window always offers OK and Cancel, and either closes it.
void DisplayErrors(const std::vector<std::string>& messages, int32_t count, bool showCancel);

}  // namespace LedgraForm
