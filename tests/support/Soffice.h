#pragma once
// LibreOffice, the outside judge of the workbooks the engine writes. A test that needs it
// starts with LEDGRA_SOFFICE_OR_SKIP(soffice): where LibreOffice is not installed the test
// is skipped on a developer's machine, and fails where LEDGRA_REQUIRE_SOFFICE=1 (CI sets it,
// so no comparison is silently left out there). The sanitizer run (`make sanitize`) sets
// LEDGRA_SOFFICE_COMPARED=1: LibreOffice judges the same files in the normal build's run, so
// the second run leaves those tests out rather than spend minutes converting them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace testsupport {

// The LibreOffice program on PATH ("soffice" or "libreoffice"), or "" when there is none.
inline std::string FindSoffice() {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        for (const char* exe : {"soffice", "libreoffice"}) {
            std::filesystem::path p = std::filesystem::path(dir) / exe;
            if (std::filesystem::exists(p)) return p.string();
        }
    }
    return "";
}

// The start of a shell command that runs LibreOffice within limits that hold however busy the
// machine is: it may use five minutes of processor time (a conversion needs seconds), so one
// that spins is stopped, and one that waits on nothing (a dialog nobody sees) is stopped after
// half an hour, far beyond what a conversion takes on the busiest machine (ten minutes have
// been seen beside a processor-bound program on every core and twice as many tests). Its
// launcher can hang for good on the stop signal, with LibreOffice itself gone: it is killed
// half a minute later.
inline std::string SofficeLimits() {
    std::string limits = "ulimit -t 300 && ";
    if (std::filesystem::exists("/usr/bin/timeout")) limits += "/usr/bin/timeout -k 30 1800 ";
    return limits;
}

inline bool SofficeComparedElsewhere() {
    const char* compared = std::getenv("LEDGRA_SOFFICE_COMPARED");
    return compared && std::string(compared) == "1";
}

inline bool SofficeRequired() {
    const char* required = std::getenv("LEDGRA_REQUIRE_SOFFICE");
    return required && std::string(required) == "1";
}

}  // namespace testsupport

// A test that only has LibreOffice make its input (an .xls, a file saved by another program)
// runs in every run: what it checks is the program's own reading of that input.
#define LEDGRA_SOFFICE_FOR_INPUT_OR_SKIP(var)                                                        \
    const std::string var = testsupport::FindSoffice();                                              \
    if (var.empty()) {                                                                               \
        if (testsupport::SofficeRequired()) FAIL() << "LibreOffice (soffice) is required but not installed"; \
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the test that needs it is skipped";   \
    }

// A comparison with LibreOffice: left out of the sanitizer run, which repeats the test's own
// part up to this point.
#define LEDGRA_SOFFICE_OR_SKIP(var)                                                                  \
    if (testsupport::SofficeComparedElsewhere())                                                     \
        GTEST_SKIP() << "compared with LibreOffice in the normal build's run";                      \
    LEDGRA_SOFFICE_FOR_INPUT_OR_SKIP(var)
