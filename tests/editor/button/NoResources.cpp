// These tests carry no module resources.
#include "platform/resources/ResourceTable.h"

std::span<const platform::Resource> platform::moduleResources() {
    return {};
}
