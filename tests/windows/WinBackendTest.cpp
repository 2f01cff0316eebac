// The Win32 backends: resources found by FindResourceW in the running module, the ANSI code page
// conversions (run with Windows-1252 as the ANSI code page), the message box's default and the
// toolkit's clock.
#include "platform/MessageBox.h"
#include "platform/MessageBoxNative.h"
#include "platform/TextCodec.h"
#include "platform/gui/Clock.h"
#include "platform/resources/ModuleInstance.h"
#include "platform/resources/ResourceTable.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace {

int g_failures = 0;

void check(bool ok, const char* what, int line) {
    if (!ok) {
        std::printf("FAILED (line %d): %s\n", line, what);
        ++g_failures;
    }
}
#define CHECK(condition) check((condition), #condition, __LINE__)

const std::string_view kResourceText = "Resource bytes of the Windows backend test.\n";

std::string_view bytes(std::span<const unsigned char> s) {
    return {reinterpret_cast<const char*>(s.data()), s.size()};
}

void resources() {
    // An executable has no DllMain of ours: the backend finds its own module.
    CHECK(platform::moduleInstance() == nullptr);
    const platform::Resource* r = platform::findResource(7, "BINARY");
    CHECK(r != nullptr);
    if (!r)
        return;
    CHECK(r->id == 7);
    CHECK(bytes({r->data, r->size}) == kResourceText);
    // Types without regard to case, identifiers by their low 16 bits, and the same record again.
    CHECK(platform::findResource(7, "binary") == r);
    CHECK(platform::findResource(7 + 0x30000, "Binary") == r);
    CHECK(bytes(platform::loadResource(1001, "png")) == kResourceText);
    // Another type under the same identifier, and identifiers that do not exist.
    CHECK(platform::findResource(7, "PNG") == nullptr);
    CHECK(platform::findResource(8, "BINARY") == nullptr);
    bool thrown = false;
    try {
        platform::loadResource(2001, "BINARY");
    } catch (const platform::ResourceNotFound& e) {
        thrown = std::string_view(e.what()) == "Resource Not Found";
    }
    CHECK(thrown);
    // Once the module's entry kept an instance, that one is searched.
    platform::setModuleInstance(GetModuleHandleW(nullptr));
    CHECK(bytes(platform::loadResource(7, "BINARY")) == kResourceText);
    platform::setModuleInstance(nullptr);
}

std::string toHost(const char* utf8, std::size_t size) {
    char out[64] = "untouched";
    platform::utf8ToHostText(utf8, out, size);
    return out;
}

std::string toUtf8(const char* host, std::size_t size) {
    char out[64] = "untouched";
    platform::hostTextToUtf8(host, out, size);
    return out;
}

void codePage() {
    CHECK(GetACP() == 1252);
    struct Case {
        const char* utf8;
        std::size_t size;
        const char* host;
    };
    const Case toHostCases[] = {
        {"dB", 64, "dB"},
        {"\xC2\xB0\x43", 64, "\xB0\x43"}, // degree sign and C
        {"\xE2\x82\xAC", 64, "\x80"},     // euro sign, 0x80 in Windows-1252
        {"\xD0\x96", 64, "?"},            // Cyrillic Zhe has no place in Windows-1252
        {"a\xFF\x62", 64, "a?b"},         // an ill-formed byte between a and b
        {"\xC3\xA9\xC3\xA9", 2, "\xE9"},  // cut to the room, one byte a character
        {"", 64, ""},
        {nullptr, 64, ""},
    };
    for (const Case& c : toHostCases)
        CHECK(toHost(c.utf8, c.size) == c.host);
    CHECK(toHost("dB", 0) == "untouched");

    const Case toUtf8Cases[] = {
        {"\xE9", 64, "\xC3\xA9"}, // e acute: two UTF-8 bytes
        {"\x80", 64, "\xE2\x82\xAC"},
        {"\xE9\xE9", 4, "\xC3\xA9"}, // the second would not fit whole
        {"\xE9", 2, ""},
        {"plain", 64, "plain"},
    };
    for (const Case& c : toUtf8Cases)
        CHECK(toUtf8(c.utf8, c.size) == c.host);

    // A long label goes through the 256-unit buffer: cut there, never beyond the host's room.
    const std::string longLabel(300, 'x');
    char out[400];
    platform::utf8ToHostText(longLabel.c_str(), out, sizeof out);
    CHECK(std::string(out) == std::string(256, 'x'));
}

const char* g_caption = nullptr;
void recordBox(const char* caption, const char*) {
    g_caption = caption;
}

void messageBox() {
    // The default is the platform's own box; tests replace it, as Wine would block under a display.
    const platform::MessageBoxBackend previous = platform::setMessageBoxBackend(recordBox);
    CHECK(previous == &platform::detail::nativeMessageBox);
    platform::showMessageBox(nullptr, "text");
    CHECK(g_caption != nullptr && *g_caption == '\0');
    CHECK(platform::setMessageBoxBackend(nullptr) == recordBox);
}

int64_t runtimeMs() {
    return static_cast<int64_t>(std::clock()) * 1000 / CLOCKS_PER_SEC;
}

void clockTicks() {
    // The clock counts from the process's start, as the runtime's does, not from its first
    // reading, which would give about 0 here.
    Sleep(30);
    const int64_t before = runtimeMs();
    const int64_t first = gui::getTicks();
    const int64_t after = runtimeMs();
    CHECK(before >= 30);
    CHECK(first >= before - 2 && first <= after + 2);
    // Wall time: a sleep, which uses no processor time, advances it.
    Sleep(60);
    const uint32_t elapsed = gui::getTicks() - static_cast<uint32_t>(first);
    CHECK(elapsed >= 55 && elapsed < 2000);
}

} // namespace

int main() {
    resources();
    codePage();
    messageBox();
    clockTicks();
    std::printf("%s: %d failure(s)\n", g_failures ? "FAILED" : "passed", g_failures);
    return g_failures ? 1 : 0;
}
