// Without a native message box: "caption: text" and a newline on stderr.
#include "platform/MessageBoxNative.h"

#include <cstdio>

namespace platform::detail {

void nativeMessageBox(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

} // namespace platform::detail
