#pragma once
// The platform's own message box, the default backend of showMessageBox. One definition per
// platform: MessageBoxStderr.cpp or MessageBoxWin32.cpp.
namespace platform::detail {

void nativeMessageBox(const char* caption, const char* text);

} // namespace platform::detail
