// The content loader: a copy of the game's content with one file replaced by the input (a scene,
// a prefab, a slot table or a phrase file, chosen by the first byte); the content check must list
// the problems and never crash.
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/host/content_check.h"
#include "fuzz_target.h"

namespace {
namespace fs = std::filesystem;

constexpr std::array<const char*, 8> kFiles = {
    "scenes/laboratory.json", "scenes/start.json", "prefabs/core/hud.json", "prefabs/core/save_notice.json",
    "prefabs/evolution/slot_tab.json", "tables/slot1.json", "phrases/en.json", "phrases/tr.json",
};

const fs::path& ContentCopy() {
    static const fs::path copy = [] {
        const fs::path dir = fs::temp_directory_path() / ("hl-fuzz-content-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(HYBRIDLAB_CONTENT_DIR, dir, fs::copy_options::recursive);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(ContentCopy(), ec);
        });
        return dir;
    }();
    return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const fs::path file = ContentCopy() / kFiles[data[0] % kFiles.size()];
    const fs::path original = fs::path(HYBRIDLAB_CONTENT_DIR) / kFiles[data[0] % kFiles.size()];
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    const auto problems = hl::CheckContent(ContentCopy());
    for (const std::string& problem : problems) {
        if (problem.empty()) std::abort();
    }
    fs::copy_file(original, file, fs::copy_options::overwrite_existing);
    return 0;
}
