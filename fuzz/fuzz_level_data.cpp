// Any bytes as a level data file: a clean refusal or a map, never a crash.
#include <cstdint>
#include <string>

#include "level/level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    level_map_record m{};
    std::string err = parse_level_data(std::string((const char*)data, size), "fuzz.dat", m);
    if (err.empty()) free_level_map(m);
    return 0;
}
