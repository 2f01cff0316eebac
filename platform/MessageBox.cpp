/*
 * Passes each notice to a single process-wide backend held in an atomic pointer, which is never
 * null, so a call can go through it without a check.
 */
#include "platform/MessageBox.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

void stderrBackend(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

std::atomic<MessageBoxBackend> g_backend{stderrBackend};

} // namespace

void showMessageBox(const char* caption, const char* text) {
    g_backend.load()(caption ? caption : "", text ? text : "");
}

MessageBoxBackend setMessageBoxBackend(MessageBoxBackend backend) {
    return g_backend.exchange(backend ? backend : stderrBackend);
}

} // namespace platform
