#include "platform/resources/ResourceTable.h"

namespace platform {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameType(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

} // namespace

const Resource* findResource(int id, std::string_view type) {
    // Masking both sides makes 0x10005 equal to 5, and -1 equal to 65535.
    const unsigned key = static_cast<unsigned>(id) & 0xFFFFu;
    for (const Resource& r : moduleResources())
        if ((static_cast<unsigned>(r.id) & 0xFFFFu) == key && sameType(r.type, type))
            return &r;
    return nullptr;
}

} // namespace platform
