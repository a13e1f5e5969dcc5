#include "platform/scene/interned_name.h"

#include <deque>
#include <unordered_map>

namespace hl {
namespace {

struct NameTable {
    std::deque<std::string> texts;  // a deque: the texts never move, so the views below stay valid
    std::unordered_map<std::string_view, uint32_t> ids;
};

NameTable& Table() {
    static NameTable table;
    return table;
}

}  // namespace

uint32_t InternedName::Intern(std::string_view text) {
    NameTable& table = Table();
    if (auto it = table.ids.find(text); it != table.ids.end()) return it->second;
    const auto id = static_cast<uint32_t>(table.texts.size());
    table.ids.emplace(table.texts.emplace_back(text), id);
    return id;
}

const std::string& InternedName::Text(uint32_t id) { return Table().texts[id]; }

}  // namespace hl
