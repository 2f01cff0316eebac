#pragma once
// The module's resources, compiled in at build time (see sorvane_add_resources), found by type
// and numeric identifier as the module's own resources would be.
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

namespace platform {

struct Resource {
    int id;
    const char* type; // "BINARY", "PNG", ...
    const unsigned char* data;
    std::size_t size;
};

// Defined by the source that sorvane_add_resources generates for the linking target; not on
// Windows, where the resources are the module's own and only the two functions below exist.
std::span<const Resource> moduleResources();

class ResourceNotFound : public std::runtime_error {
public:
    ResourceNotFound() : std::runtime_error("Resource Not Found") {}
};

// Only the low 16 bits of an identifier count, and types compare without regard to ASCII case,
// as for the module's own resources. Null when there is none.
const Resource* findResource(int id, std::string_view type);

// The bytes of a resource; throws ResourceNotFound when there is none.
std::span<const unsigned char> loadResource(int id, std::string_view type);

} // namespace platform
