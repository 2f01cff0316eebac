#include "HostedEffect.h"
#include "ModuleLoader.h"

#include <dlfcn.h>

namespace vsthost {

void* loadModule(const std::string& path) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = dlerror();
        throw HostError("cannot load " + path + ": " + (error ? error : "unknown error"));
    }
    return module;
}

ModuleFunction findFunction(void* module, const char* name) {
    // POSIX guarantees that a data pointer from dlsym converts to a function pointer.
    return reinterpret_cast<ModuleFunction>(dlsym(module, name));
}

void unloadModule(void* module) {
    dlclose(module);
}

} // namespace vsthost
