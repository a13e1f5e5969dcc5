// CRC-32 as zlib and PNG compute it (reflected polynomial 0xEDB88320, all ones in and out), with
// its 256-entry table made at compile time: the save file's checksum, the same in the browser
// build, which has no zlib.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace hl {

namespace crc32_detail {
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
inline constexpr std::array<uint32_t, 256> kTable = MakeTable();
}  // namespace crc32_detail

// The checksum of `bytes` continued from `crc` (0 to start), as zlib's crc32(crc, bytes, size).
constexpr uint32_t Crc32(std::string_view bytes, uint32_t crc = 0) {
    crc = ~crc;
    for (const char b : bytes) crc = crc32_detail::kTable[(crc ^ static_cast<uint8_t>(b)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace hl
