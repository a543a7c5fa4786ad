// Any bytes as the progress file (save3.dat): nothing to continue, or a
// level, lives and score the title menu can offer, which the game would
// write back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "level/level.h"
#include "save/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes((const char*)data, size);
    progress_record p = parse_progress(bytes);
    if (p.level == 0) return 0;
    if (p.level < first_level || p.level > last_level || p.lives < 1 || p.score < 0) std::abort();
    if (progress_bytes(p) != bytes.substr(0, progress_size)) std::abort();
    return 0;
}
