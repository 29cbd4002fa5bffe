#include "platform/forms/mDirTreeView.h"

#include <filesystem>

#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/os/System.h"

namespace mDirTreeView {

namespace {

// The patterns of one filter as the program's file kinds ask: it writes .xlsx, reads both.
std::string mapPatterns(const std::string& patterns, bool open) {
    std::vector<std::string> out;
    auto add = [&](const std::string& pattern) {
        for (const std::string& p : out)
            if (basic::EqualsNoCase(p, pattern)) return;
        out.push_back(pattern);
    };
    for (const std::string& piece : basic::Split(patterns, ";")) {
        const std::string pattern = basic::Trim(piece);
        if (basic::EqualsNoCase(pattern, "*.xls")) {
            add("*.xlsx");
            if (open) add("*.xls");
        } else {
            add(pattern);
        }
    }
    return basic::Join(out, ";");
}

// Elements 0 … U - 1 of the list, U being its last index; U is the one selected.
std::string withFilters(const std::string& title, QWidget* owner, const FilterList& filters, bool open,
                        const WrittenPath& written = {}) {
    if (filters.empty()) basic::Raise(basic::err::SubscriptOutOfRange, "mDirTreeView", "Subscript out of range");
    const size_t used = filters.size() - 1;
    if (used == 0) return open ? GetFileName(title, owner) : GetFileName_Save(title, owner, {}, 0, written);
    FilterList shown(filters.begin(), filters.begin() + static_cast<long>(used));
    for (auto& f : shown) f.patterns = mapPatterns(f.patterns, open);
    return open ? GetFileName(title, owner, shown, static_cast<int>(used))
                : GetFileName_Save(title, owner, shown, static_cast<int>(used), written);
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

std::string BrowseForFolder(const std::string& title, QWidget* owner) { return forms::BrowseForFolder(title, owner); }

std::string GetFileNameWithFilters(const std::string& title, QWidget* owner, const FilterList& filters) {
    return withFilters(title, owner, filters, true);
}

std::string GetFileName_SaveWithFilter(const std::string& title, QWidget* owner, const FilterList& filters,
                                       const WrittenPath& written) {
    try { return withFilters(title, owner, filters, false, written); }
    catch (...) { basic::Reraise("[mDirTreeView.GetFileName_SaveWithFilter]"); }
}

std::string GetFileName(const std::string& title, QWidget* owner, const FilterList& filters, int filterIndex) {
    try { return OpenDialogue(title, owner, true, filters, filterIndex); }
    catch (...) { basic::Reraise("[mDirTreeView.GetFileName]"); }
}

std::string GetFileName_Save(const std::string& title, QWidget* owner, const FilterList& filters, int filterIndex,
                             const WrittenPath& written) {
    try { return OpenDialogue(title, owner, false, filters, filterIndex, written); }
    catch (...) { basic::Reraise("[mDirTreeView.GetFileName_Save]"); }
}

std::string OpenDialogue(const std::string& title, QWidget* owner, bool open, const FilterList& filters,
                         int filterIndex, const WrittenPath& written) {
    try {
        forms::FileDialogRequest request;
        request.title = title;
        request.owner = owner;
        request.filters = filters;
        request.filterIndex = filters.empty() ? 0 : filterIndex;
        request.initialFolder = DefaultFolder();
        // The dialog opens again after a refused path, as the system's own dialogs do.
        for (;;) {
            const std::string path = open ? forms::GetOpenFileName(request) : forms::GetSaveFileName(request);
            if (path.empty()) return "";
            if (open) {
                if (isFile(path)) return path;
                forms::MsgBox(path + "\nFile not found.\nCheck the file name and try again.",
                              forms::vbOKOnly | forms::vbExclamation, title);
            } else {
                // The file the caller will write, which may carry an ending the name lacks.
                const std::string target = written ? written(path) : path;
                if (!exists(target)) return path;
                if (forms::MsgBox(target + " already exists.\nDo you want to replace it?",
                                  forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2,
                                  "Confirm Save As") == forms::vbYes)
                    return path;
            }
        }
    } catch (...) { basic::Reraise("[mDirTreeView.OpenDialogue]"); }
}

std::string DefaultFolder() {
    std::error_code ec;
    try {
        const std::filesystem::path folder = os::DocumentsFolder() / os::ProgramName();
        std::filesystem::create_directories(folder, ec);
        if (!ec && std::filesystem::is_directory(folder, ec)) return folder.string() + "/";
    } catch (...) {
        // Any failure gives the home folder.
    }
    const std::string home = os::HomeFolder().string();
    return home.empty() ? "/" : (home.back() == '/' ? home : home + "/");
}

}  // namespace mDirTreeView
