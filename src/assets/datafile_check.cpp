#include "assets/datafile_check.h"

#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "base/alerts.h"
#include "base/files.h"

// Datafile layout, all numbers big-endian:
//   "slh." (an unpacked file), "ALL.", int32 object count, then per object
//   any number of properties ("prop", int32 type, int32 size, size bytes),
//   the object's int32 type, two int32 sizes (stored and unpacked; a
//   negative unpacked size marks an LZSS-packed object) and its data.
// A bitmap is int16 bits per pixel, int16 width, int16 height, then the
// pixels. A font is int16 0 (the ranged format), int16 range count, then per
// range a mono byte, int32 first and last character and per character an
// int16 width, int16 height and ((width + 7) / 8) * height bytes.
constexpr uint32_t unpacked_magic = 0x736C682E;   // "slh."
constexpr uint32_t packed_magic = 0x736C6821;     // "slh!"
constexpr int32_t object_header_size = 12;        // type and two sizes
constexpr int32_t property_size_max = 4096;
constexpr int picture_side_max = 8192;
constexpr int glyph_width_max = 64;
constexpr int32_t font_char_max = 0x10FFFF;
// The game font's 95 glyphs take a few kilobytes: 16 MiB is far more than any
// font the game can draw.
constexpr size_t font_file_most = 16u << 20;
constexpr int sample_rate_min = 1000;

namespace {

// A cursor over b. Both at and end are offsets into the whole view, so a reader for one object's
// body shares the bytes but stops at its own end. The read functions do not test left(), so the
// caller must; at must never pass end, or left() wraps round to a huge size.
struct byte_reader {
    std::string_view b;
    size_t at;
    size_t end;

    size_t left() const { return end - at; }
    uint32_t u32()
    {
        // Where char is signed, a byte of 0x80 or more would sign-extend into the higher bytes
        // without the uint8_t casts.
        uint32_t v = (uint32_t)(uint8_t)b[at] << 24 | (uint32_t)(uint8_t)b[at + 1] << 16 |
                     (uint32_t)(uint8_t)b[at + 2] << 8 | (uint8_t)b[at + 3];
        at += 4;
        return v;
    }
    int u16()
    {
        int v = (uint8_t)b[at] << 8 | (uint8_t)b[at + 1];
        at += 2;
        return v;
    }
};

// Goes from the high byte down, so 0x41424300 gives "ABC?". Unprintable bytes become '?' to keep
// control characters from a damaged file out of the message.
std::string type_text(uint32_t type)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = (char)(type >> shift);
        s += c >= 32 && c < 127 ? c : '?';
    }
    return s;
}

// 0 doubles as the answer for a depth that is not read. 15-bit pixels take two whole bytes, as
// 16-bit ones do.
int bytes_per_pixel(int bits)
{
    switch (bits) {
    case 8: return 1;
    case 15: case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

std::string check_bitmap(byte_reader r)
{
    if (r.left() < 6) return format_text("its bitmap header needs 6 bytes, the object has %zu", r.left());
    int bits = r.u16(), w = r.u16(), h = r.u16();
    int bpp = bytes_per_pixel(bits);
    if (bpp == 0) return format_text("its bitmap has %d bits per pixel (8, 15, 16, 24 or 32 are read)", bits);
    if (w < 1 || h < 1 || w > picture_side_max || h > picture_side_max)
        return format_text("its bitmap is %d x %d pixels (1 to %d each way)", w, h, picture_side_max);
    // Widened before the first multiplication so that the product cannot overflow an int. The
    // match must be exact: a 10 x 4 picture at 24 bits needs 120 bytes, and one byte more or less
    // is refused.
    uint64_t need = (uint64_t)w * h * bpp;
    if (need != r.left())
        return format_text("its %d x %d bitmap at %d bits needs %llu bytes of pixels, the object has %zu", w, h,
                           bits, (unsigned long long)need, r.left());
    return "";
}

// A sample is int16 bits (negative for stereo), int16 frequency, int32 length
// in samples, then the samples (16-bit ones little-endian, unsigned).
std::string check_sample(byte_reader r)
{
    if (r.left() < 8) return format_text("its sample header needs 8 bytes, the object has %zu", r.left());
    int bits = (int16_t)r.u16(), freq = r.u16();
    uint32_t length = r.u32();
    if (bits != 8 && bits != 16) return format_text("its sample has %d bits (8 or 16 bit mono samples are played)", bits);
    if (freq < sample_rate_min) return format_text("its sample plays at %d Hz (at least %d)", freq, sample_rate_min);
    if (length < 1) return "its sample is empty";
    uint64_t need = (uint64_t)length * (bits / 8);
    if (need != r.left())
        return format_text("its sample of %u %d-bit samples needs %llu bytes, the object has %zu", length, bits,
                           (unsigned long long)need, r.left());
    return "";
}

// Marks the characters one range covers; the font must cover 32..126.
std::string check_font_range(byte_reader& r, bool covered[])
{
    // One mono byte and two 4-byte character numbers. The reader is the caller's own, so the next
    // range starts where this one's last glyph ended.
    if (r.left() < 9) return "a font range header is cut short";
    int mono = (uint8_t)r.b[r.at++];
    int32_t first = (int32_t)r.u32(), last = (int32_t)r.u32();
    if (mono != 1) return "a font range is not mono (the text boxes draw the font in any colour)";
    if (first < 0 || last < first || last > font_char_max)
        return format_text("a font range runs from %d to %d", first, last);
    // Each character needs at least 4 bytes for its width and height, so a range 0..999 is refused
    // unless 4000 bytes remain. The subtraction cannot overflow, as both ends are within
    // 0..font_char_max by now.
    if ((uint64_t)(last - first + 1) * 4 > r.left())
        return format_text("the font range %d..%d has more characters than bytes left", first, last);
    for (int32_t c = first; c <= last; c++) {
        if (r.left() < 4) return format_text("the glyph of character %d is cut short", c);
        int w = r.u16(), h = r.u16();
        if (w < 1 || w > glyph_width_max || h != game_font_height)
            return format_text("the glyph of character %d is %d x %d pixels (1 to %d wide, %d high)", c, w, h,
                               glyph_width_max, game_font_height);
        // Rows are padded to whole bytes: a glyph 9 pixels wide and 13 high takes 2 * 13 = 26
        // bytes.
        size_t size = (size_t)((w + 7) / 8) * h;
        if (size > r.left()) return format_text("the glyph of character %d is cut short", c);
        r.at += size;
        // The range test also keeps the index inside covered, which ends at game_font_last_char.
        // Other characters are accepted but not recorded.
        if (c >= game_font_first_char && c <= game_font_last_char) covered[c] = true;
    }
    return "";
}

std::string check_font(byte_reader r)
{
    if (r.left() < 4) return "its font header is cut short";
    if (r.u16() != 0) return "its font is in an old format (the ranged format is read)";
    int ranges = r.u16();
    if (ranges < 1) return "its font has no character ranges";
    // Shared by all the ranges, which may come in any order or overlap; gaps are looked for only
    // after the last one.
    bool covered[game_font_last_char + 1] = {};
    for (int k = 0; k < ranges; k++) {
        std::string err = check_font_range(r, covered);
        if (!err.empty()) return err;
    }
    if (r.left() != 0) return format_text("its font is followed by %zu stray bytes", r.left());
    for (int c = game_font_first_char; c <= game_font_last_char; c++)
        if (!covered[c]) return format_text("its font has no glyph for character %d", c);
    return "";
}

std::string check_property(byte_reader& r)
{
    if (r.left() < 8) return "a property chunk is cut short";
    r.u32();
    uint32_t size = r.u32();
    // Compared as unsigned, so a negative size in the file appears as a huge one and is refused
    // here.
    if (size > (uint32_t)property_size_max || size > r.left())
        return format_text("a property says it holds %u bytes, %zu are left", size, r.left());
    r.at += size;
    return "";
}

std::string check_object(byte_reader& r, uint32_t type, datafile_use use)
{
    if (use == datafile_sounds) {
        if (type != (uint32_t)DAT_SAMPLE && type != (uint32_t)DAT_DATA)
            return format_text("it has type \"%s\"; this file holds only \"SAMP\" and \"DATA\" objects",
                               type_text(type).c_str());
    } else {
        uint32_t want = use == datafile_pictures ? (uint32_t)DAT_BITMAP : (uint32_t)DAT_FONT;
        if (type != want)
            return format_text("it has type \"%s\"; this file holds only \"%s\" objects", type_text(type).c_str(),
                               type_text(want).c_str());
    }
    if (r.left() < 8) return "its size fields are cut short";
    int32_t stored = (int32_t)r.u32(), unpacked = (int32_t)r.u32();
    if (unpacked < 0) return "it is packed (the game reads datafiles stored without compression, dat -c0)";
    if (stored != unpacked) return format_text("its sizes disagree (%d and %d)", stored, unpacked);
    if ((size_t)stored > r.left()) return format_text("it says it holds %d bytes, %zu are left", stored, r.left());
    byte_reader body{ r.b, r.at, r.at + (size_t)stored };
    r.at += (size_t)stored;
    if (use == datafile_sounds) return type == (uint32_t)DAT_SAMPLE ? check_sample(body) : "";
    return use == datafile_pictures ? check_bitmap(body) : check_font(body);
}

// A picture is read from its file this many bytes of rows at a time.
constexpr size_t picture_block_bytes = 65536;

// Pictures of at least this many bytes (the backgrounds and the screens)
// share the memory of rows that repeat: a row the same as one of the few
// above it (bands of one colour, dithering that repeats every row or two)
// is that row's memory, and the bitmap's own row is never written, so its
// pages are never made (a block this large is mapped on its own).
constexpr size_t shared_rows_min_bytes = 65536;
constexpr int shared_row_reach = 4;

// Hands each row of a waiting picture of a 24-bit file to row as 32-bit
// pixels, top to bottom, through one row's buffer: 1 when every row went,
// 0 when row answered false, -1 with err set when the file no longer holds
// the picture.
static int read_rows_24_as_32(const open_file& file, const waiting_picture& pic,
                              const std::function<bool(int y, uint32_t* pixels)>& row, std::string& err)
{
    size_t bytes = (size_t)pic.w * 3;
    int block_rows = (int)std::max<size_t>(1, picture_block_bytes / bytes);
    std::vector<uint8_t> block((size_t)block_rows * bytes);
    std::vector<uint32_t> pixels((size_t)pic.w);
    for (int y = 0; y < pic.h; y += block_rows) {
        int rows = std::min(block_rows, pic.h - y);
        if (!file.read_at(pic.pixels_at + (size_t)y * bytes, block.data(), (size_t)rows * bytes)) {
            err = "the file was changed or cut short while the game ran";
            return -1;
        }
        for (int k = 0; k < rows; k++) {
            row_24_as_32(block.data() + (size_t)k * bytes, pixels.data(), pic.w);
            if (!row(y + k, pixels.data())) return 0;
        }
    }
    return 1;
}

// A waiting picture of a 24-bit file as a 32-bit bitmap; null with err set
// when memory runs out or the file no longer holds it.
BITMAP* read_picture_24_as_32(const open_file& file, const waiting_picture& pic, std::string& err)
{
    BITMAP* b = create_bitmap_ex(32, pic.w, pic.h);
    if (!b) {
        err = format_text("out of memory for a %d x %d picture", pic.w, pic.h);
        return nullptr;
    }
    size_t pitch = (size_t)pic.w * 4;
    bool share = pitch * pic.h >= shared_rows_min_bytes;
    uint8_t* next = b->line[0];   // where the next row not shared goes
    auto keep = [&](int y, uint32_t* pixels) {
        std::memcpy(next, pixels, pitch);
        b->line[y] = next;
        for (int up = 1; share && up <= shared_row_reach && up <= y; up++)
            if (std::memcmp(next, b->line[y - up], pitch) == 0) {
                b->line[y] = b->line[y - up];
                break;
            }
        if (b->line[y] == next) next += pitch;
        return true;
    };
    if (read_rows_24_as_32(file, pic, keep, err) < 0) {
        destroy_bitmap(b);
        return nullptr;
    }
    return b;
}

// The object's name, "" when it has none.
std::string read_properties(byte_reader& r)
{
    std::string name;
    // The condition itself consumes 4 bytes. The read that ends the loop takes the object's type,
    // so on return the reader stands at the two size fields, where both callers go on reading.
    while (r.left() >= 4 && r.u32() == (uint32_t)DAT_PROPERTY) {
        uint32_t type = r.u32(), size = r.u32();
        if (type == (uint32_t)DAT_NAME) name = std::string(r.b.substr(r.at, size));
        r.at += size;
    }
    return name;
}

char* malloc_text(const std::string& s)
{
    char* t = (char*)malloc(s.size() + 1);
    if (t) memcpy(t, s.c_str(), s.size() + 1);
    return t;
}

// Fills one entry as load_datafile would: the bitmap, its size, and a
// property list holding its name, every block from malloc so that
// unload_datafile frees it.
bool fill_entry(DATAFILE& d, BITMAP* b, size_t size, const std::string& name)
{
    // Set before anything here can fail: after an answer of false the entry already owns the
    // bitmap, and unload_datafile frees it.
    d.dat = b;
    d.type = DAT_BITMAP;
    d.size = (long)size;
    d.prop = (DATAFILE_PROPERTY*)malloc(2 * sizeof(DATAFILE_PROPERTY));
    if (!d.prop) return false;
    d.prop[0].dat = malloc_text(name);
    d.prop[0].type = DAT_NAME;
    // The DAT_END entry ends the list for Allegro's property walks.
    d.prop[1].dat = nullptr;
    d.prop[1].type = DAT_END;
    return d.prop[0].dat != nullptr;
}

// Only 24-bit pictures for a 32-bit screen take the quick way.
bool all_bitmaps_24(std::string_view bytes, int32_t count)
{
    // Offset 12 is past the two magics and the count. The bytes must have passed check_datafile
    // for pictures, since nothing here tests the bounds.
    byte_reader r{ bytes, 12, bytes.size() };
    for (int32_t i = 0; i < count; i++) {
        read_properties(r);
        int32_t stored = (int32_t)r.u32();
        r.u32();
        byte_reader body{ bytes, r.at, r.at + (size_t)stored };
        // body has its own cursor, so r still stands at the start of the data when the whole size
        // is skipped below. One picture of another depth rules out the quick way for the entire
        // file.
        if (body.u16() != 24) return false;
        r.at += (size_t)stored;
    }
    return true;
}

// The entries of a checked artwork file, named, with their pictures left
// waiting in it; null where this does not apply (not 32 bpp, a picture not
// at 24 bits) or memory runs out.
DATAFILE* index_pictures_24(std::string_view bytes, std::vector<waiting_picture>& waiting)
{
    if (get_color_depth() != 32) return nullptr;
    byte_reader r{ bytes, 8, bytes.size() };
    int32_t count = (int32_t)r.u32();
    if (!all_bitmaps_24(bytes, count)) return nullptr;
    DATAFILE* d = (DATAFILE*)calloc((size_t)count + 1, sizeof(DATAFILE));
    if (!d) return nullptr;
    for (int32_t i = 0; i <= count; i++) d[i].type = DAT_END;
    waiting.assign((size_t)count, waiting_picture{});
    for (int32_t i = 0; i < count; i++) {
        std::string name = read_properties(r);
        int32_t stored = (int32_t)r.u32();
        r.u32();
        byte_reader body{ bytes, r.at, r.at + (size_t)stored };
        body.u16();
        int w = body.u16(), h = body.u16();
        waiting[(size_t)i] = waiting_picture{ body.at, w, h };
        r.at += (size_t)stored;
        if (!fill_entry(d[i], nullptr, (size_t)stored, name)) {
            unload_datafile(d);
            return nullptr;
        }
    }
    return d;
}

}   // namespace

std::string check_datafile(std::string_view bytes, const std::string& file_name, datafile_use use)
{
    const char* f = file_name.c_str();
    byte_reader r{ bytes, 0, bytes.size() };
    if (r.left() < 12) return format_text("%s is cut short: %zu bytes", f, bytes.size());
    uint32_t magic = r.u32();
    if (magic == packed_magic)
        return format_text("%s is packed as a whole (the game reads datafiles stored without compression, dat -c0)", f);
    // The second magic is read only when the first one matched, which leaves the reader at the
    // object count.
    if (magic != unpacked_magic || r.u32() != (uint32_t)DAT_MAGIC)
        return format_text("%s is not an Allegro datafile (its first 8 bytes are not \"slh.ALL.\")", f);
    uint32_t count = r.u32();
    // An object takes at least its 12 header bytes, so 100 bytes left allow at most 8 objects.
    if (count < 1 || count > r.left() / object_header_size)
        return format_text("%s says it holds %u objects in %zu bytes", f, count, r.left());
    for (uint32_t n = 1; n <= count; n++) {
        std::string err;
        uint32_t type = 0;
        // Skips properties until a tag that is not "prop". That tag is the object's type, already
        // consumed, which is why check_object receives it as an argument.
        while (err.empty()) {
            if (r.left() < 4) {
                err = "the file ends before it";
                break;
            }
            type = r.u32();
            if (type != (uint32_t)DAT_PROPERTY) break;
            err = check_property(r);
        }
        if (err.empty()) err = check_object(r, type, use);
        if (!err.empty()) return format_text("%s is damaged: object %u of %u: %s", f, n, count, err.c_str());
    }
    if (r.left() != 0) return format_text("%s is damaged: %zu stray bytes after its last object", f, r.left());
    return "";
}

std::vector<datafile_entry> datafile_entries(std::string_view bytes)
{
    std::vector<datafile_entry> out;
    byte_reader r{ bytes, 8, bytes.size() };
    uint32_t count = r.u32();
    for (uint32_t i = 0; i < count; i++) {
        datafile_entry e;
        e.name = read_properties(r);
        r.at -= 4;   // read_properties took the object's type
        e.type = r.u32();
        e.size = (size_t)r.u32();
        r.u32();
        e.at = r.at;
        r.at += e.size;
        out.push_back(e);
    }
    return out;
}

std::string check_game_font(FONT* f, const std::string& file_name)
{
    const char* name = file_name.c_str();
    // Must come first: the cast of f->data below holds only for a mono font.
    if (!is_mono_font(f)) return format_text("%s holds a colour font; the text boxes need a mono font", name);
    if (text_height(f) != game_font_height)
        return format_text("%s: the font is %d pixels high, the game draws %d", name, text_height(f),
                           game_font_height);
    for (int c = game_font_first_char; c <= game_font_last_char; c++) {
        const FONT_GLYPH* g = nullptr;
        // In memory a range's end is one past its last character, while the file stores the last
        // character itself.
        for (const FONT_MONO_DATA* d = (const FONT_MONO_DATA*)f->data; d && !g; d = d->next)
            if (c >= d->begin && c < d->end) g = d->glyphs[c - d->begin];
        if (!g || g->w < 1 || g->h != game_font_height)
            return format_text("%s: the font has no glyph %d pixels high for character %d", name, game_font_height, c);
    }
    return "";
}

void row_24_as_32(const uint8_t* p, uint32_t* line, int w)
{
    // The shifts are read once: read in the loop, every store to the line
    // could have changed them.
    const int rs = _rgb_r_shift_32, gs = _rgb_g_shift_32, bs = _rgb_b_shift_32;
    if (rs == 16 && gs == 8 && bs == 0) {
        // Red, green, blue in that order are the pixel's three bytes read
        // from the top: four bytes byte-swapped, the fourth shifted out.
        int x = 0;
        for (; x + 1 < w; x++) {
            uint32_t v;
            std::memcpy(&v, p + 3 * x, 4);
            line[x] = __builtin_bswap32(v) >> 8;
        }
        for (; x < w; x++) line[x] = (uint32_t)p[3 * x] << 16 | (uint32_t)p[3 * x + 1] << 8 | p[3 * x + 2];
        return;
    }
    if (rs == 0 && gs == 8 && bs == 16) {
        // The three bytes as they lie (the order of a system with no
        // graphics mode): four bytes read, the fourth masked off.
        int x = 0;
        for (; x + 1 < w; x++) {
            uint32_t v;
            std::memcpy(&v, p + 3 * x, 4);
            line[x] = v & 0xFFFFFF;
        }
        for (; x < w; x++) line[x] = (uint32_t)p[3 * x] | (uint32_t)p[3 * x + 1] << 8 | (uint32_t)p[3 * x + 2] << 16;
        return;
    }
    for (int x = 0; x < w; x++, p += 3) line[x] = (uint32_t)p[0] << rs | (uint32_t)p[1] << gs | (uint32_t)p[2] << bs;
}

// Checks the file's bytes, then lets Allegro load it: null with err set when
// either fails.
static DATAFILE* check_and_load(const std::string& path, std::string_view bytes, datafile_use use, std::string& err)
{
    err = check_datafile(bytes, path, use);
    if (!err.empty()) return nullptr;
    DATAFILE* d = load_datafile(path.c_str());
    if (!d) err = format_text("%s could not be loaded (out of memory?)", path.c_str());
    return d;
}

DATAFILE* load_checked_datafile(const std::string& path, datafile_use use, std::string& err)
{
    if (use == datafile_font) {
        mapped_file file(path);
        if (!file.ok) {
            err = format_text("%s cannot be opened: %s", path.c_str(), read_problem(file.why).c_str());
            return nullptr;
        }
        return check_and_load(path, file.bytes(), use, err);
    }
    picture_file f;
    if (!open_picture_file(path, f, err)) return nullptr;
    for (DATAFILE* e = f.d; e->type != DAT_END; e++) {
        if (!picture_file_bitmap(f, e, err)) {
            close_picture_file(f);
            return nullptr;
        }
    }
    DATAFILE* d = f.d;
    f.d = nullptr;
    close_picture_file(f);
    return d;
}

DATAFILE* find_picture(DATAFILE* d, const std::string& name)
{
    // The name is read as Allegro reads it (its text encoding, UTF-8), up to
    // the first character that ends it or names a nested object.
    const char* at = name.c_str();
    for (int c; (c = ugetxc(&at)) != 0;)
        if (c == '#' || c == '/' || c == OTHER_PATH_SEPARATOR) return nullptr;
    for (DATAFILE* e = d; e && e->type != DAT_END; e++)
        if (ustricmp(name.c_str(), get_datafile_property(e, DAT_NAME)) == 0) return e;
    return nullptr;
}

bool open_picture_file(const std::string& path, picture_file& f, std::string& err)
{
    f = picture_file{};
    f.path = path;
    std::unique_ptr<open_file> file = std::make_unique<open_file>(path);
    mapped_file map(path);
    if (file->fd < 0 || !map.ok) {
        err = format_text("%s cannot be opened: %s", path.c_str(), read_problem(map.why).c_str());
        return false;
    }
    err = check_datafile(map.bytes(), path, datafile_pictures);
    if (!err.empty()) return false;
    f.d = index_pictures_24(map.bytes(), f.waiting);
    if (f.d) {
        f.file = file.release();
        return true;
    }
    f.waiting.clear();
    f.d = check_and_load(path, map.bytes(), datafile_pictures, err);
    return f.d != nullptr;
}

BITMAP* picture_file_bitmap(picture_file& f, DATAFILE* entry, std::string& err)
{
    if (entry->dat || !f.file || entry < f.d || entry >= f.d + f.waiting.size()) return (BITMAP*)entry->dat;
    size_t i = (size_t)(entry - f.d);
    std::string why;
    entry->dat = read_picture_24_as_32(*f.file, f.waiting[i], why);
    if (!entry->dat)
        err = format_text("%s: picture %zu of %zu (\"%s\") cannot be read: %s", f.path.c_str(), i + 1,
                          f.waiting.size(), get_datafile_property(entry, DAT_NAME), why.c_str());
    return (BITMAP*)entry->dat;
}

int picture_file_rows(picture_file& f, DATAFILE* entry, const std::function<bool(int y, uint32_t* pixels)>& row,
                      std::string& err)
{
    if (entry->dat || !f.file || entry < f.d || entry >= f.d + f.waiting.size()) return 0;
    size_t i = (size_t)(entry - f.d);
    std::string why;
    int done = read_rows_24_as_32(*f.file, f.waiting[i], row, why);
    if (done < 0)
        err = format_text("%s: picture %zu of %zu (\"%s\") cannot be read: %s", f.path.c_str(), i + 1,
                          f.waiting.size(), get_datafile_property(entry, DAT_NAME), why.c_str());
    return done;
}

bool release_picture(picture_file& f, BITMAP* b)
{
    if (!b || !f.file) return false;
    for (size_t i = 0; i < f.waiting.size(); i++) {
        if (f.d[i].dat != b) continue;
        destroy_bitmap(b);
        f.d[i].dat = nullptr;
        return true;
    }
    return false;
}

void close_picture_file(picture_file& f)
{
    if (f.d) unload_datafile(f.d);
    delete f.file;
    f = picture_file{};
}

FONT* load_checked_font(const std::string& path, std::string& err)
{
    std::string refusal = format_text("Could not load the game font from file %s !", path.c_str());
    std::string bytes;
    read_result r = read_file(path, { font_file_most }, bytes);
    if (!r) {
        err = read_refusal(refusal, path, r);
        return nullptr;
    }
    err = check_datafile(bytes, path, datafile_font);
    FONT* f = err.empty() ? load_font(path.c_str(), nullptr, nullptr) : nullptr;
    if (f && err.empty()) err = check_game_font(f, path);
    if (f && !err.empty()) {
        destroy_font(f);
        f = nullptr;
    }
    if (!f) err = err.empty() ? refusal : refusal + " " + err;
    return f;
}
