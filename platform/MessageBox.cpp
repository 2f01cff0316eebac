/*
 * Forwards each notice to a replaceable function pointer, held in an atomic so that it can be
 * swapped while another thread shows a message.
 */
#include "platform/MessageBox.h"

#include "platform/MessageBoxNative.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<MessageBoxBackend> g_backend{detail::nativeMessageBox};

} // namespace

void showMessageBox(const char* caption, const char* text) {
    g_backend.load()(caption ? caption : "", text ? text : "");
}

MessageBoxBackend setMessageBoxBackend(MessageBoxBackend backend) {
    return g_backend.exchange(backend ? backend : detail::nativeMessageBox);
}

} // namespace platform
