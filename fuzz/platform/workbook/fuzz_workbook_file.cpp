// The input is a whole workbook file: mostly damaged zip containers, lying headers and
// strange entry names.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz/platform/workbook/FuzzWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = (fuzzwb::scratch() / "input.xlsx").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fuzzwb::exercise(path);
    return 0;
}
