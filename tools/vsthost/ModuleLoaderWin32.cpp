/*
 * Implements module loading on the Win32 API, widening UTF-8 paths for LoadLibraryW, turning a
 * failed load into a HostError with the system's text, and handing the HMODULE around as a plain
 * pointer.
 */
#include "HostedEffect.h"
#include "ModuleLoader.h"

#include <windows.h>

namespace vsthost {
namespace {

std::wstring widen(const std::string& utf8) {
    // The first call only measures. The length is passed explicitly, so no terminator is counted,
    // and an empty path gives an empty string.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string systemMessage(DWORD code) {
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // the pointer, hence the cast of &text and the LocalFree below. A code without a text, say
    // 1234, becomes "error 1234".
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = n && text ? std::string(text, n) : "error " + std::to_string(code);
    LocalFree(text);
    // System messages end in a line break, which would split the host's own error line.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}

} // namespace

void* loadModule(const std::string& path) {
    HMODULE module = LoadLibraryW(widen(path).c_str());
    if (!module)
        throw HostError("cannot load " + path + ": " + systemMessage(GetLastError()));
    return module;
}

ModuleFunction findFunction(void* module, const char* name) {
    // Through void (*)(), which converts to and from every function pointer type without a
    // warning about the types differing.
    return reinterpret_cast<ModuleFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(module), name)));
}

void unloadModule(void* module) {
    FreeLibrary(static_cast<HMODULE>(module));
}

} // namespace vsthost
