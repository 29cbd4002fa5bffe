#pragma once
// Shared helpers of the workbook engine tests: a scratch folder, the fixtures folder and
// reading one part of a saved package.
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/basic/Error.h"
#include "platform/workbook/Workbook.h"
#include "support/TestFolder.h"

namespace wbtest {

// One folder per test process, so that runs side by side never meet in one file.
inline std::filesystem::path scratch() { return testsupport::ScratchFolder("workbook-" + std::to_string(::getpid())); }

inline std::string out(const std::string& name) { return (scratch() / name).string(); }

inline std::string fixture(const std::string& name) {
    return std::string(LEDGRA_FIXTURES_DIR) + "/workbook/" + name;
}

// What opening the file gives: "opened", or the engine's error as "error <number>: <text>".
inline std::string openOutcome(const std::string& path) {
    try {
        auto wb = workbook::Workbook::open(path);
        return "opened";
    } catch (const basic::Error& e) {
        return "error " + std::to_string(e.number()) + ": " + e.description();
    }
}

// A stack the program could run on, for a step run in a child process: 4 MB, half of what
// a process's main thread gets. The sanitizers' checks make every stack frame many times larger
// (the sanitizer build instruments the libraries, not the tests' own code, and says so with
// LEDGRA_LIBRARIES_SANITIZED).
#if defined(__SANITIZE_ADDRESS__) || defined(LEDGRA_LIBRARIES_SANITIZED)
constexpr size_t kStack = size_t(64) << 20;
#else
constexpr size_t kStack = size_t(4) << 20;
#endif

// The bytes of one part of a zip package; "<missing>" when it is not there.
inline std::string partOf(const std::string& path, const std::string& part) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za) return "<no zip>";
    zip_stat_t st;
    if (zip_stat(za, part.c_str(), 0, &st) != 0) {
        zip_discard(za);
        return "<missing>";
    }
    zip_file_t* f = zip_fopen(za, part.c_str(), 0);
    std::string data(st.size, '\0');
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    zip_discard(za);
    return data;
}

// Rewrites a package with `edit` applied to its parts (name → bytes); parts may be added,
// changed or taken out.
inline void rewritePackage(const std::string& path, const std::function<void(std::map<std::string, std::string>&)>& edit) {
    std::map<std::string, std::string> parts;
    {
        int err = 0;
        zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
        for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) parts[zip_get_name(za, i, 0)] = "";
        zip_discard(za);
        for (auto& [name, data] : parts) data = partOf(path, name);
    }
    edit(parts);
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (auto& [name, data] : parts)
        zip_file_add(za, name.c_str(), zip_source_buffer(za, data.data(), data.size(), 0), ZIP_FL_OVERWRITE);
    zip_close(za);
}

}  // namespace wbtest
