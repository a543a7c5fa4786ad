// Any bytes as a level information file.
#include <cstdint>
#include <string>

#include "level/level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static level_info info;
    info = level_info{};
    parse_level_info(std::string((const char*)data, size), "fuzz.inf", info);
    return 0;
}
