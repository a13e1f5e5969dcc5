// Our CRC-32 against zlib's, which the desktop links: the save file's checksum must be the same from
// both builds, so a file moves between them.
#include "platform/base/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace hl {
namespace {

uint32_t ZlibCrc(std::string_view bytes, uint32_t start = 0) {
    return static_cast<uint32_t>(crc32(start, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

TEST(Crc32, MatchesZlibOnChosenAndRandomBytes) {
    std::vector<std::string> inputs = {"", "a", "123456789", std::string(1, '\0'), std::string("\xff\x00\x80", 3),
                                       "{\"format\":\"hybridlab-save\",\"keys\":[]}", "T\xC3\xBCrk\xC3\xA7" "e \xC4\xB1"};
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 5000);
    for (int i = 0; i < 200; ++i) {
        std::string s(length(rng), '\0');
        for (char& c : s) c = static_cast<char>(byte(rng));
        inputs.push_back(std::move(s));
    }
    for (const std::string& in : inputs) EXPECT_EQ(Crc32(in), ZlibCrc(in)) << in.size() << " bytes";
    // The check value every CRC-32 table lists.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
}

TEST(Crc32, ContinuesFromAnEarlierPartAsZlibDoes) {
    const std::string whole = "the lab's eight slots, part by part";
    for (size_t cut : {size_t{0}, size_t{1}, size_t{10}, whole.size()}) {
        const std::string_view head = std::string_view(whole).substr(0, cut), tail = std::string_view(whole).substr(cut);
        EXPECT_EQ(Crc32(tail, Crc32(head)), Crc32(whole)) << cut;
        EXPECT_EQ(Crc32(tail, Crc32(head)), ZlibCrc(tail, ZlibCrc(head))) << cut;
    }
}

}  // namespace
}  // namespace hl
