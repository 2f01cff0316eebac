#pragma once
// The system's loader for module files, behind the host's one use of it: load, look up an
// exported function, unload. dlopen on Linux, LoadLibraryW on Windows.
#include <string>

namespace vsthost {

using ModuleFunction = void (*)();

// The loaded module, or throws HostError with the system's reason.
void* loadModule(const std::string& path);
// The exported function of that name, or null.
ModuleFunction findFunction(void* module, const char* name);
void unloadModule(void* module);

} // namespace vsthost
