#pragma once
// Text into fixed buffers: never past the end, always terminated, never ending in half a UTF-8
// character (a cut sequence would draw as garbage and may swallow the bytes after it).
#include <cstddef>
#include <string_view>

namespace controls {

// Terminates text within size bytes (size > 0) and drops a UTF-8 sequence that the end cut.
void terminateUtf8(char* text, std::size_t size);

// Copies as much of source as fits into dest (size > 0 bytes with the terminating zero), whole
// characters only.
void copyUtf8(char* dest, std::size_t size, std::string_view source);

} // namespace controls
