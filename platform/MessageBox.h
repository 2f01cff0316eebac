#pragma once
// Modal notices to the user. The backend is replaceable: the default writes "caption: text" and a
// newline to stderr; a build with a native message box installs its own, tests a capturing one.
namespace platform {

using MessageBoxBackend = void (*)(const char* caption, const char* text);

// Null caption or text count as empty.
void showMessageBox(const char* caption, const char* text);

// Installs backend (null: the default) and answers the one it replaces.
MessageBoxBackend setMessageBoxBackend(MessageBoxBackend backend);

} // namespace platform
