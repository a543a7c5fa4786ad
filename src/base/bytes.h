// Little-endian 32-bit fields of the game's binary files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The signed 32-bit value at byte at (the caller checks the size).
inline int32_t read_le32(const std::string& b, size_t at)
{
    uint32_t v = (uint8_t)b[at] | (uint8_t)b[at + 1] << 8 | (uint8_t)b[at + 2] << 16 | (uint32_t)(uint8_t)b[at + 3] << 24;
    return (int32_t)v;
}

inline void put_le32(std::string& out, int32_t v)
{
    uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; i++) out += (char)((u >> (8 * i)) & 0xff);
}
