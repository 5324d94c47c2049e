/*
 * Computes a checksum byte by byte through a lookup table built at compile time.
 */
#include "engine/neural/Crc32.h"

#include <array>

namespace
{
constexpr std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table {};
    for (uint32_t n = 0; n < 256; ++n)
    {
        // Eight bit steps applied to the index up front, so each data byte later costs one lookup.
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[n] = c;
    }
    return table;
}
} // namespace

uint32_t crc32Ieee (const uint8_t* data, std::size_t size) noexcept
{
    static constexpr auto table = makeTable();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xffu] ^ (c >> 8);
    // Empty input gives 0.
    return c ^ 0xFFFFFFFFu;
}
