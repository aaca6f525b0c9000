/*
 * Keeps sprite looks in one list, created on first use and searched linearly, with at most one
 * entry per name.
 */
#include "platform/Portraits.h"

#include <utility>
#include <vector>

namespace tb {

namespace {

std::vector<std::pair<std::string, PortraitLook>>& Table() {
    static std::vector<std::pair<std::string, PortraitLook>> table;
    return table;
}

}  // namespace

void Portraits::Register(std::string sprite, const PortraitLook& look) {
    for (auto& [name, existing] : Table())
        if (name == sprite) {
            existing = look;
            return;
        }
    Table().emplace_back(std::move(sprite), look);
}

const PortraitLook* Portraits::Find(std::string_view sprite) {
    for (const auto& [name, look] : Table())
        if (name == sprite) return &look;
    // A found pointer aims into the table, so registering a new name later may invalidate it.
    return nullptr;
}

}  // namespace tb
