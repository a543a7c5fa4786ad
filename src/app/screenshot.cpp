#include "app/screenshot.h"

#include "base/files.h"

// A write-only PACKFILE that appends to a std::string.
static int memory_close(void*) { return 0; }
static int memory_getc(void*) { return EOF; }
static int memory_ungetc(int, void*) { return EOF; }
static long memory_read(void*, long, void*) { return 0; }
static int memory_seek(void*, int) { return -1; }
static int memory_eof(void*) { return 1; }
static int memory_error(void*) { return 0; }

static int memory_putc(int c, void* userdata)
{
    static_cast<std::string*>(userdata)->push_back((char)c);
    return c;
}

static long memory_write(const void* p, long n, void* userdata)
{
    static_cast<std::string*>(userdata)->append(static_cast<const char*>(p), (size_t)n);
    return n;
}

static const PACKFILE_VTABLE memory_vtable = {
    memory_close, memory_getc, memory_ungetc, memory_read, memory_putc,
    memory_write, memory_seek, memory_eof,    memory_error,
};

std::string bmp_bytes(BITMAP* b)
{
    std::string bytes;
    PACKFILE* f = pack_fopen_vtable(&memory_vtable, &bytes);
    if (!f) return "";
    int r = save_bmp_pf(f, b, nullptr);
    pack_fclose(f);
    return r == 0 ? bytes : "";
}

bool save_screenshot(BITMAP* b, const std::string& path)
{
    std::string bytes = bmp_bytes(b);
    return !bytes.empty() && write_file_atomically(path, bytes);
}
