// levelc <source.txt> <sprlst> <tilelst> <out_dir>: compiles one text level
// into <out_dir>/levelN.dat and <out_dir>/levelN.inf. Any problem is written
// to the standard error stream with exit status 1, and then nothing is written.
#include <cstdio>
#include <string>

#include "levelc.h"

// Runs one text level through the compiler. main reads the source, the sprite list and the tile
// list into memory, passes them to compile_level, and only when that answers an empty message
// writes the two results under the stem of the source name. Every failure prints a message and
// returns 1.
static bool read_file(const std::string& path, std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    bytes.clear();
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

static bool write_file(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, so fclose has to stay first in this test. It
    // also flushes buffered bytes, so a full disk may show up only here.
    return fclose(f) == 0 && ok;
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: levelc <source.txt> <sprlst> <tilelst> <out_dir>\n");
        return 1;
    }
    std::string files[3];
    for (int i = 0; i < 3; i++)
        if (!read_file(argv[i + 1], files[i])) {
            fprintf(stderr, "levelc: cannot read \"%s\"\n", argv[i + 1]);
            return 1;
        }
    levelc_output out;
    std::string err = compile_level(argv[1], files[0], files[1], files[2], out);
    if (!err.empty()) {
        fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    std::string base = std::string(argv[4]) + "/" + level_stem(argv[1]);
    if (!write_file(base + ".dat", out.dat) || !write_file(base + ".inf", out.inf)) {
        fprintf(stderr, "levelc: cannot write \"%s.dat\" or \"%s.inf\"\n", base.c_str(), base.c_str());
        return 1;
    }
    return 0;
}
