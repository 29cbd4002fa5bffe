#include <iostream>

#include "database/setup/Setup.h"
#include "tools/ledgra-db/LedgraDb.h"

int main(int argc, char** argv) {
    database::Install();
    std::vector<std::string> args(argv + 1, argv + argc);
    return ledgradb::Run(args, std::cin, std::cout, std::cerr);
}
