// Damaged datafiles: whatever bytes "artwork.dat" and "font.dat" hold, the
// check either refuses them with a message naming the file, or Allegro
// loads them without harm (a crash here takes the test program down).
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include "assets/datafile_check.h"
#include "bitmap_compare.h"
#include "fixture.h"

namespace {

// Appends v high byte first by shifting it 24, 16, 8 and then 0 bits; the cast keeps the low eight
// bits each time. put32(b, 3) therefore adds the bytes 0, 0, 0, 3.
void put32(std::string& b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) b += (char)(v >> s);
}

void put16(std::string& b, int v)
{
    b += (char)(v >> 8);
    b += (char)v;
}

// A small artwork file written the way dat -c0 writes one: three named
// 24-bit bitmaps.
std::string small_artwork()
{
    struct picture { const char* name; int w, h; };
    const picture pictures[] = { { "a.bmp", 8, 6 }, { "bb.bmp", 5, 4 }, { "c.bmp", 3, 3 } };
    std::string b = "slh.ALL.";
    // The count sits at offset 8, straight after the eight tag bytes, and must equal the number of
    // entries in pictures.
    put32(b, 3);
    for (const picture& p : pictures) {
        b += "propNAME";
        put32(b, (uint32_t)std::strlen(p.name));
        b += p.name;
        b += "BMP ";
        // Six bytes for the three put16 fields below, then three per pixel: the 8 x 6 picture
        // gives 6 + 144 = 150. It is written twice, and the two copies must agree for the check to
        // accept an unpacked object.
        uint32_t size = 6 + p.w * p.h * 3;
        put32(b, size);
        put32(b, size);
        put16(b, 24);
        put16(b, p.w);
        put16(b, p.h);
        // Since 37 is odd, the byte values repeat only after 256 steps, so pixels read from a
        // shifted position would not match.
        for (int i = 0; i < p.w * p.h * 3; i++) b += (char)(i * 37);
    }
    return b;
}

// The verdict on one damaged copy: refused by name, or loaded by Allegro.
void expect_refused_or_loaded(const temp_folder& dir, const std::string& name, const std::string& bytes,
                              datafile_use use, const std::string& what)
{
    // An empty string means accepted. Only accepted bytes go on to be written to disk and loaded,
    // and a refusal has to begin with the file name.
    std::string err = check_datafile(bytes, name, use);
    if (!err.empty()) {
        EXPECT_EQ(err.find(name), 0u) << what << ": " << err;
        return;
    }
    std::string path = dir.write(name, bytes);
    if (use == datafile_pictures) {
        DATAFILE* d = load_checked_datafile(path, use, err);
        if (d) unload_datafile(d);
        // The loader may still turn down what the check let through, but err is empty at this
        // point, so a null result with no message naming the path fails the test.
        EXPECT_TRUE(d || err.find(path) != std::string::npos) << what << ": " << err;
    } else {
        FONT* f = load_checked_font(path, err);
        if (f) destroy_font(f);
        EXPECT_TRUE(f || err.find(path) != std::string::npos) << what << ": " << err;
    }
}

// Every length short of the whole file is refused by name; every byte of
// the file flipped three ways is refused or harmless.
void sweep(const std::string& good, const std::string& name, datafile_use use)
{
    // The undamaged file has to pass first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_EQ(check_datafile(good, name, use), "");
    // Starts at n = 0, so the empty file is covered too, and stops one byte short of the whole.
    for (size_t n = 0; n < good.size(); n++) {
        std::string err = check_datafile(good.substr(0, n), name, use);
        ASSERT_NE(err.find(name), std::string::npos) << name << " cut to " << n << " bytes: \"" << err << "\"";
    }
    std::string extra = check_datafile(good + "x", name, use);
    EXPECT_NE(extra.find("stray"), std::string::npos) << extra;
    temp_folder dir(true);
    for (size_t at = 0; at < good.size(); at++) {
        // The masks flip the lowest bit, the highest bit and all eight: a byte of 0x03 becomes
        // 0x02, 0x83 and 0xfc. Each copy starts from good again, so it differs in exactly one
        // byte.
        for (int mask : { 0x01, 0x80, 0xff }) {
            std::string bad = good;
            bad[at] = (char)(bad[at] ^ mask);
            expect_refused_or_loaded(dir, name, bad, use, "byte " + std::to_string(at) + " ^ " + std::to_string(mask));
        }
    }
}

}   // namespace

TEST(Datafile, TheGeneratedArtworkAndFontPass)
{
    std::string err;
    DATAFILE* d = load_checked_datafile("artwork.dat", datafile_pictures, err);
    EXPECT_NE(d, nullptr) << err;
    if (d) unload_datafile(d);
    FONT* f = load_checked_font("font.dat", err);
    EXPECT_NE(f, nullptr) << err;
    if (f) destroy_font(f);
    std::string art = file_bytes("artwork.dat");
    EXPECT_NE(check_datafile(art.substr(0, art.size() / 2), "artwork.dat", datafile_pictures).find("artwork.dat"),
              std::string::npos);
}

// The artwork read the quick way is Allegro's load_datafile to the byte:
// the same names in the same order, the same depth and size, every pixel.
void expect_same_pictures(const std::string& path)
{
    std::string err;
    DATAFILE* quick = load_checked_datafile(path, datafile_pictures, err);
    ASSERT_NE(quick, nullptr) << err;
    DATAFILE* allegro = load_datafile(path.c_str());
    ASSERT_NE(allegro, nullptr);
    int i = 0;
    // Allegro's list sets the length. If quick ends early, its DAT_END fails the type check and
    // stops the loop before anything past its end is read; extra objects in quick are caught by
    // the check after the loop.
    for (; allegro[i].type != DAT_END; i++) {
        ASSERT_EQ(quick[i].type, DAT_BITMAP) << i;
        EXPECT_STREQ(get_datafile_property(quick + i, DAT_NAME), get_datafile_property(allegro + i, DAT_NAME));
        BITMAP* a = (BITMAP*)allegro[i].dat;
        BITMAP* q = (BITMAP*)quick[i].dat;
        ASSERT_EQ(bitmap_color_depth(q), bitmap_color_depth(a));
        ASSERT_EQ(q->w, a->w);
        ASSERT_EQ(q->h, a->h);
        for (int y = 0; y < a->h; y++)
            ASSERT_EQ(memcmp(q->line[y], a->line[y], (size_t)a->w * 4), 0) << "object " << i << " row " << y;
    }
    EXPECT_EQ(quick[i].type, DAT_END);
    EXPECT_NE(find_datafile_object(quick, get_datafile_property(allegro, DAT_NAME)), nullptr);
    unload_datafile(allegro);
    unload_datafile(quick);
}

TEST(Datafile, TheArtworkIsReadAsAllegroLoadsIt)
{
    // The row comparison counts four bytes a pixel, which holds only when bitmaps are loaded at 32
    // bits.
    ASSERT_EQ(get_color_depth(), 32);
    expect_same_pictures("artwork.dat");
    temp_folder dir(true);
    expect_same_pictures(dir.write("artwork.dat", small_artwork()));
}

// A row of 24-bit pixels becomes makecol32 of each pixel's bytes whatever
// order the screen keeps red, green and blue in (a window on an X screen
// and the system with no graphics mode differ), for rows of every short
// width (the last pixel of a row is read on its own).
TEST(Datafile, RowsOf24BitPixelsBecomeTheScreensColours)
{
    const int saved[] = { _rgb_r_shift_32, _rgb_g_shift_32, _rgb_b_shift_32 };
    const int layouts[][3] = { { 16, 8, 0 }, { 0, 8, 16 }, { 8, 16, 0 } };
    uint8_t bytes[3 * 9];
    for (int i = 0; i < 3 * 9; i++) bytes[i] = (uint8_t)(i * 37 + 11);
    for (const auto& l : layouts) {
        _rgb_r_shift_32 = l[0], _rgb_g_shift_32 = l[1], _rgb_b_shift_32 = l[2];
        for (int w = 1; w <= 9; w++) {
            uint32_t row[10];
            row[w] = 0xDEADBEEF;
            row_24_as_32(bytes, row, w);
            for (int x = 0; x < w; x++)
                EXPECT_EQ(row[x], (uint32_t)makecol32(bytes[3 * x], bytes[3 * x + 1], bytes[3 * x + 2]))
                    << "shifts " << l[0] << "," << l[1] << "," << l[2] << ", width " << w << ", pixel " << x;
            EXPECT_EQ(row[w], 0xDEADBEEF) << "nothing is written past the row";
        }
    }
    _rgb_r_shift_32 = saved[0], _rgb_g_shift_32 = saved[1], _rgb_b_shift_32 = saved[2];
}

// The artwork as the game opens it: no picture is read before it is asked
// for, a released picture reads again the same, and a file cut short while
// the game runs gives a message naming the file and picture, not a crash.
TEST(Datafile, PicturesAreReadFromTheFileWhenFirstAskedFor)
{
    temp_folder dir(true);
    std::string bytes = small_artwork();
    std::string path = dir.write("artwork.dat", bytes);
    DATAFILE* whole = load_datafile(path.c_str());
    ASSERT_NE(whole, nullptr);
    picture_file f;
    std::string err;
    ASSERT_TRUE(open_picture_file(path, f, err)) << err;
    for (DATAFILE* e = f.d; e->type != DAT_END; e++) EXPECT_EQ(e->dat, nullptr);
    DATAFILE* bb = find_datafile_object(f.d, "bb.bmp");
    ASSERT_NE(bb, nullptr);
    for (int round = 0; round < 2; round++) {
        BITMAP* b = picture_file_bitmap(f, bb, err);
        ASSERT_NE(b, nullptr) << err;
        EXPECT_EQ(first_difference(b, (BITMAP*)whole[1].dat), "") << "round " << round;
        EXPECT_EQ(picture_file_bitmap(f, bb, err), b);
        EXPECT_TRUE(release_picture(f, b));
        EXPECT_EQ(bb->dat, nullptr);
    }
    EXPECT_FALSE(release_picture(f, (BITMAP*)whole[0].dat));
    ASSERT_EQ(truncate(path.c_str(), (off_t)bytes.size() - 5), 0);
    EXPECT_EQ(picture_file_bitmap(f, find_datafile_object(f.d, "c.bmp"), err), nullptr);
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find("\"c.bmp\""), std::string::npos) << err;
    close_picture_file(f);
    unload_datafile(whole);
}

TEST(Datafile, EveryCutAndFlippedByteOfASmallArtworkFileIsRefusedOrHarmless)
{
    sweep(small_artwork(), "artwork.dat", datafile_pictures);
}

TEST(Datafile, EveryCutAndFlippedByteOfTheFontIsRefusedOrHarmless)
{
    std::string good = file_bytes("font.dat");
    ASSERT_FALSE(good.empty());
    sweep(good, "font.dat", datafile_font);
}

TEST(Datafile, RefusalsSayWhatIsWrong)
{
    struct damage { size_t at; std::string bytes; const char* says; };
    const std::string good = small_artwork();
    // 12 + 8 + 4 + 5 = 29, where the first "BMP " starts. Its two sizes follow at +4 and +8, then
    // depth at +12, width at +14 and height at +16.
    const size_t first_type = 12 + 8 + 4 + 5;   // after the count and the first NAME property
    // Entries that start with a zero byte pass their length, because a plain literal would end
    // there. For the height case, 8 x 7 x 3 = 168 bytes are needed while the object still holds
    // 144.
    const damage cases[] = {
        { 0, "slh!", "packed as a whole" },
        { 4, "XLL.", "not an Allegro datafile" },
        { 8, std::string("\0\0\0\0", 4), "holds 0 objects" },
        { 8, "\x7f\xff\xff\xff", "objects in" },
        { first_type, "FONT", "type \"FONT\"" },
        { first_type + 8, "\xff\xff\xff\x00", "packed" },
        { first_type + 4, std::string("\0\0\0\x07", 4), "sizes disagree" },
        { first_type + 12, std::string("\0\x0c", 2), "12 bits per pixel" },
        { first_type + 14, std::string("\0\0", 2), "0 x 6 pixels" },
        { first_type + 16, std::string("\0\x07", 2), "needs 168 bytes" },
        { 12 + 8, std::string("\0\x10\0\0", 4), "property says" },
    };
    for (const damage& d : cases) {
        std::string bad = good;
        bad.replace(d.at, d.bytes.size(), d.bytes);
        std::string err = check_datafile(bad, "artwork.dat", datafile_pictures);
        EXPECT_NE(err.find(d.says), std::string::npos) << "at " << d.at << ": " << err;
        EXPECT_EQ(err.find("artwork.dat"), 0u) << err;
    }
    EXPECT_NE(check_datafile(good, "font.dat", datafile_font).find("type \"BMP \""), std::string::npos);
}

TEST(Datafile, AFontOfAnotherHeightIsRefused)
{
    EXPECT_NE(check_game_font(font, "font.dat").find("8 pixels high"), std::string::npos)
        << "Allegro's own 8-pixel font is not the game font";
}

// Pictures are found as Allegro's find_datafile_object finds them, whatever
// the name's case, slashes, '#' or bytes that are not UTF-8; and a name past
// the 512 bytes of Allegro's own buffer (which overflowed: "stack smashing
// detected") is looked up like any other.
TEST(Datafile, PicturesAreFoundAsAllegroFindsThemWithNamesOfAnyLength)
{
    temp_folder dir(true);
    DATAFILE* d = load_datafile(dir.write("artwork.dat", small_artwork()).c_str());
    ASSERT_NE(d, nullptr);
    const std::string names[] = {
        "a.bmp", "bb.bmp", "c.bmp", "BB.BMP", "Bb.bMp", "bb.bmp ", " bb.bmp", "bb", "", "bb.bmp#x", "bb.bmp/x",
        "x/bb.bmp", "#", "bb.bmp\x80" "tail", "\xc0\xa3", "b\xc3\x9f.bmp", "\xff\xfe", "bb.bmp\\x", "d.bmp",
    };
    for (const std::string& n : names)
        EXPECT_EQ(find_picture(d, n), find_datafile_object(d, n.c_str())) << "\"" << n << "\"";
    for (size_t length : { 511, 512, 600, 5000, 100000 }) {
        EXPECT_EQ(find_picture(d, std::string(length, 'b')), nullptr) << length;
        EXPECT_EQ(find_picture(d, std::string(length, '\xe2')), nullptr) << length;
    }
    EXPECT_EQ(find_picture(d, std::string(600, '/')), nullptr);
    unload_datafile(d);
}
