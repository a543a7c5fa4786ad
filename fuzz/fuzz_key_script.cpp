// Any bytes as a runner key script: a message naming the line, or ranges
// whose keys are held for the ticks around each range's ends.
#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<key_range> ranges;
    if (!parse_script(std::string((const char*)data, size), "fuzz.keys", ranges).empty()) return 0;
    for (size_t i = 0; i < ranges.size() && i < 16; i++)
        for (int tick : { ranges[i].from - 1, ranges[i].from, ranges[i].to, ranges[i].to + 1 })
            hold_keys_for_tick(ranges, tick);
    return 0;
}
