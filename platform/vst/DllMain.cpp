// The module's entry on Windows: keeps the instance handle, under which the module's resources
// are found.
#include "platform/resources/ModuleInstance.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        platform::setModuleInstance(instance);
        // No thread notifications are wanted; saves the loader a call per thread.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
