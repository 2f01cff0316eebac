#pragma once
// Text towards the host in the host's narrow encoding. Labels are stored as UTF-8; a Windows
// build converts them to the ANSI code page, Linux hosts take UTF-8 as it is.
#include <cstddef>

namespace platform {

// Writes at most outSize - 1 bytes and a NUL; never cuts a character in half. Ill-formed UTF-8
// bytes become '?'. A null out or an outSize of 0 writes nothing.
void utf8ToHostText(const char* utf8, char* out, std::size_t outSize);

// The reverse: text in the host's code page to UTF-8, within outSize bytes (NUL included), cut at
// a character boundary. On this platform the host's code page is UTF-8: ill-formed bytes become
// '?', so what comes out is always well-formed.
void hostTextToUtf8(const char* hostText, char* out, std::size_t outSize);

} // namespace platform
