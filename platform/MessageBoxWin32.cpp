// The Windows message box: modal for the whole task, without an owner window, above every other
// window, with the error icon, so the notice is seen whatever the host's windows do.
#include "platform/MessageBoxNative.h"

#include <windows.h>

namespace platform::detail {

void nativeMessageBox(const char* caption, const char* text) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR | MB_TOPMOST | MB_TASKMODAL);
}

} // namespace platform::detail
