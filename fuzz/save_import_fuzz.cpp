// The save import: any bytes are refused with a message or accepted; an accepted file written
// again reads back the same.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "platform/store/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto content = hl::ReadSaveFile(text, error);
    if (!content) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (bool oneLine : {false, true}) {
        auto again = hl::ReadSaveFile(hl::WriteSaveFile(content->values, content->gameVersion, oneLine), error);
        if (!again || again->values.size() != content->values.size()) std::abort();
        for (const auto& [key, value] : content->values) {
            auto it = again->values.find(key);
            if (it == again->values.end() || it->second.index() != value.index()) std::abort();
            if (value.index() != 1 && it->second != value) std::abort();
            if (value.index() == 1 && std::get<float>(it->second) != std::get<float>(value)) std::abort();
        }
    }
    return 0;
}
