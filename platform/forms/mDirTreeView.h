#pragma once
// Asking the user for a file to open, a name to save under, or a folder. The open and save
// dialogs start in the program's own folder in the user's documents folder, made when
// missing. Every routine returns the chosen path, or "" when the user cancels.
//
// A filter list holds (description, patterns) pairs; as the callers declare it, its last
// element is never read and the last one read is selected when the dialog opens:
//   mDirTreeView::GetFileName_SaveWithFilter("Save Report", this, {{"Excel Workbook", "*.xls"}, {}});
// The program writes .xlsx and reads .xlsx and .xls: "*.xls" offers "*.xlsx" in a save
// dialog and "*.xlsx;*.xls" in an open dialog.
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Dialogs.h"

class QWidget;

namespace mDirTreeView {

using FilterList = std::vector<forms::FileFilter>;
// The file a caller writes for a chosen name: most add their ending to a name without it.
// The question before replacing a file asks about that file, not the name as typed. None
// given: the name as chosen.
using WrittenPath = std::function<std::string(const std::string& chosen)>;

std::string BrowseForFolder(const std::string& title, QWidget* owner);
// Only an existing file is taken: another path is refused with a message and the dialog
// opens again. An empty filter list raises 9; a list of one element offers no filter.
std::string GetFileNameWithFilters(const std::string& title, QWidget* owner, const FilterList& filters);
// A file that exists is replaced only when the user says so; otherwise the dialog opens again.
// The name is returned as chosen; the caller writes written(name), the file asked about.
std::string GetFileName_SaveWithFilter(const std::string& title, QWidget* owner, const FilterList& filters,
                                       const WrittenPath& written = {});
std::string GetFileName(const std::string& title, QWidget* owner, const FilterList& filters = {}, int filterIndex = 0);
std::string GetFileName_Save(const std::string& title, QWidget* owner, const FilterList& filters = {},
                             int filterIndex = 0, const WrittenPath& written = {});
std::string OpenDialogue(const std::string& title, QWidget* owner, bool open, const FilterList& filters = {},
                         int filterIndex = 0, const WrittenPath& written = {});
// The documents folder, "/", the program's name and "/"; the home folder (with "/") when
// that cannot be made. Never fails.
std::string DefaultFolder();

}  // namespace mDirTreeView
