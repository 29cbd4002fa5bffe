// A fuzz target's saved corpus as a plain test: every saved input goes once through the
// target's entry point, without libFuzzer, so that a crash the fuzzer found and the inputs it
// kept for reaching new code keep being run by every build of the suite, under the sanitizers
// too (make sanitize). The target's source is compiled into this test unchanged;
// LEDGRA_FUZZ_CORPUS names its folder of saved inputs and LEDGRA_FUZZ_TARGET the test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(SavedFuzzInputs, LEDGRA_FUZZ_TARGET) {
    // What the target writes goes to this test's scratch folder, not to the system's.
    const auto scratch = testsupport::FreshTestFolder("fuzz");
    ::setenv("TMPDIR", scratch.c_str(), 1);
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(LEDGRA_FUZZ_CORPUS))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << "no saved inputs in " << LEDGRA_FUZZ_CORPUS;
    for (const auto& input : inputs) {
        // Shown with the output of a failed test: a crash ends the process at this input.
        std::fprintf(stderr, "input %s\n", input.filename().c_str());
        const std::string bytes = testsupport::ReadFileText(input);
        try {
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << input;
        } catch (const std::exception& e) {
            ADD_FAILURE() << input << ": " << e.what();
        } catch (...) {
            ADD_FAILURE() << input << ": an exception that is not the engine's error";
        }
    }
}
