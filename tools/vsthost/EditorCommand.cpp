// `editor`: opens the effect's editor in a top-level window of ours, as a host on X11 does, and
// drives its idle until the time is up or the window is closed.
#include "Commands.h"
#include "FilePlayer.h"
#include "HostWindow.h"
#include "HostedEffect.h"
#include "platform/gui/PngCodec.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

constexpr auto kIdlePeriod = std::chrono::microseconds(1'000'000 / 30);
// Rounds before the screenshot, so the editor has drawn after the resize.
constexpr int kRoundsBeforeCapture = 5;

struct EditorSize {
    int width = 0;
    int height = 0;
};

// Zero when the effect gives no rectangle (yet): some editors only know their size once open.
EditorSize editorSize(HostedEffect& host) {
    ERect* rect = nullptr;
    if (!host.dispatch(effEditGetRect, 0, 0, &rect) || !rect)
        return {};
    return {rect->right - rect->left, rect->bottom - rect->top};
}

bool saveScreenshot(HostWindow& window, const std::string& path) {
    const auto shot = window.capture();
    if (!shot || !writePngFile(*shot, path)) {
        std::fprintf(stderr, "sorvane-host: cannot save the screenshot to %s\n", path.c_str());
        return false;
    }
    std::printf("screenshot: %s (%dx%d)\n", path.c_str(), shot->width(), shot->height());
    return true;
}

} // namespace

int runEditor(const HostOptions& options) {
#ifndef _WIN32
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr,
                     "sorvane-host: the editor needs an X display, and DISPLAY is not set\n");
        return 1;
    }
#endif
    // Made first, so it outlives the effect: the editor's window lives inside it.
    HostWindow window("sorvane-host editor", 400, 300);
    HostedEffect host(options.module);
    if (!(host.effect().flags & effFlagsHasEditor))
        throw HostError(options.module + " has no editor");

    // Asked before opening too, as some hosts do; then sized from the answer after opening.
    if (const EditorSize before = editorSize(host); before.width > 0 && before.height > 0)
        window.resize(before.width, before.height);
    if (!host.dispatch(effEditOpen, 0, reinterpret_cast<VstIntPtr>(window.displayHandle()),
                       window.windowHandle()))
        throw HostError("the effect's editor did not open");
    const EditorSize size = editorSize(host);
    window.resize(size.width, size.height);
    std::printf("editor: %dx%d\n", size.width, size.height);

    // With a file playing, the picture is taken at the end, when the traces have filled.
    std::unique_ptr<FilePlayer> player;
    if (!options.input.empty())
        player = std::make_unique<FilePlayer>(host, options.input, options.blockSize);
    bool saved = options.png.empty();
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    for (int round = 0;; ++round) {
        if (player)
            player->play(std::chrono::duration<double>(kIdlePeriod).count());
        host.dispatch(effEditIdle);
        const bool open = window.processEvents();
        if (!saved && open && !player && round + 1 >= kRoundsBeforeCapture) {
            ok = saveScreenshot(window, options.png);
            saved = true;
        }
        if (!open)
            break;
        if (options.seconds >= 0 && std::chrono::steady_clock::now() - start >=
                                        std::chrono::duration<double>(options.seconds))
            break;
        next += kIdlePeriod;
        std::this_thread::sleep_until(next);
    }
    // Too short a run for the usual rounds: take what the editor shows now.
    if (!saved)
        ok = saveScreenshot(window, options.png);
    host.dispatch(effEditClose);
    return ok ? 0 : 3;
}
