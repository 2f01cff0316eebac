// The module's resources on Windows: compiled in by windres (see sorvane_add_resources) and found
// with FindResourceW on the module's own instance.
#include "platform/resources/ModuleInstance.h"
#include "platform/resources/ResourceTable.h"

#include <windows.h>

#include <deque>
#include <mutex>
#include <string>

namespace platform {
namespace {

HMODULE thisModule() {
    if (void* kept = moduleInstance())
        return static_cast<HMODULE>(kept);
    // An executable has no DllMain of ours: the module that holds this very code.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Resource memory lives as long as the module; the records handed out must too. There are only a
// handful of resources, each recorded once.
struct Found {
    std::string type;
    Resource resource;
};
std::mutex g_mutex;
std::deque<Found> g_found;

} // namespace

const Resource* findResource(int id, std::string_view type) {
    const int key = static_cast<int>(static_cast<unsigned>(id) & 0xFFFFu);
    const std::string name = upperAscii(type);
    std::lock_guard lock(g_mutex);
    for (const Found& f : g_found)
        if (f.resource.id == key && f.type == name)
            return &f.resource;

    // Resource type names are ASCII; FindResourceW compares them without regard to case.
    const std::wstring wideType(name.begin(), name.end());
    const HMODULE module = thisModule();
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(key), wideType.c_str());
    if (!info)
        return nullptr;
    HGLOBAL handle = LoadResource(module, info);
    const void* data = handle ? LockResource(handle) : nullptr;
    if (!data)
        return nullptr;
    const DWORD size = SizeofResource(module, info);
    Found& f = g_found.emplace_back(Found{name, {}});
    f.resource = {key, f.type.c_str(), static_cast<const unsigned char*>(data), size};
    return &f.resource;
}

} // namespace platform
