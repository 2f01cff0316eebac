#pragma once
// Modal notices to the user. The backend is replaceable: the default is the platform's own (a
// Windows message box; elsewhere "caption: text" and a newline on stderr), tests install a
// capturing one.
namespace platform {

using MessageBoxBackend = void (*)(const char* caption, const char* text);

// Null caption or text count as empty.
void showMessageBox(const char* caption, const char* text);

// Installs backend (null: the default) and answers the one it replaces.
MessageBoxBackend setMessageBoxBackend(MessageBoxBackend backend);

} // namespace platform
