#include "platform/resources/ModuleInstance.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<void*> g_instance{nullptr};

} // namespace

void* moduleInstance() {
    return g_instance.load(std::memory_order_acquire);
}

void setModuleInstance(void* instance) {
    g_instance.store(instance, std::memory_order_release);
}

} // namespace platform
