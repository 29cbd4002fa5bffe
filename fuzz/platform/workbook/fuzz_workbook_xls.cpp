// The input is the workbook stream of an old binary .xls: its records. It is put into a
// valid compound file, so the fuzzer works on the records FreeXL and the engine read rather
// than on the container's sector chains (fuzz_workbook_file covers those).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/platform/workbook/FuzzWorkbook.h"
#include "tests/platform/workbook/CompoundFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = (fuzzwb::scratch() / "input.xls").string();
    {
        std::string file = wbtest::CompoundFileOf(std::string(reinterpret_cast<const char*>(data), size));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    fuzzwb::exercise(path);
    return 0;
}
