#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 of IEEE 802.3 as zlib computes it: reflected polynomial 0xEDB88320,
// initial value 0xFFFFFFFF, final complement.
uint32_t crc32Ieee (const uint8_t* data, std::size_t size) noexcept;
