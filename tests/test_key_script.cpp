// The runner's key scripts: ranges of held keys, and a refusal naming the
// file and line for anything else, a NUL byte included (it cut the line
// short, and the damaged script ran as another one with exit code 0).
#include <gtest/gtest.h>

#include <allegro.h>

#include "key_script.h"

TEST(KeyScript, RangesHoldTheirKeysAndAnythingElseIsRefusedByLine)
{
    std::vector<key_range> ranges;
    ASSERT_EQ(parse_script("# walk and jump\n\n0 419 RIGHT\r\n100 140 LCONTROL ALT\n", "a.keys", ranges), "");
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[2].code, KEY_ALT);
    EXPECT_EQ(ranges[1].from, 100);
    struct refusal {
        std::string script, message;
    } cases[] = {
        { "0 10 RIGHT\n5 RIGHT\n", "Key script \"b.keys\", line 2: expected \"<from_tick> <to_tick> KEY...\"" },
        { "0 10 RIGHT\n0 10\n", "Key script \"b.keys\", line 2: no key named" },
        { "0 10 SHIFT\n", "Key script \"b.keys\", line 1: unknown key \"SHIFT\"" },
        { "10 5 UP\n", "Key script \"b.keys\", line 1: expected" },
        { std::string("0 10 RIGHT\n0 900 LEFT\0 UP\n", 26), "Key script \"b.keys\", line 2: holds a NUL byte" },
        { std::string("0 10 RIGHT\0garbage", 18), "Key script \"b.keys\", line 1: holds a NUL byte" },
    };
    for (const refusal& r : cases) {
        ranges.clear();
        EXPECT_EQ(parse_script(r.script, "b.keys", ranges).substr(0, r.message.size()), r.message);
    }
}
