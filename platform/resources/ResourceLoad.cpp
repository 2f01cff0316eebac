// What every backend's findResource shares: the bytes, or the error the editor reports.
#include "platform/resources/ResourceTable.h"

namespace platform {

std::span<const unsigned char> loadResource(int id, std::string_view type) {
    const Resource* r = findResource(id, type);
    if (!r)
        throw ResourceNotFound();
    return {r->data, r->size};
}

} // namespace platform
