// Text into fixed buffers: bounded, terminated, and never ending in half a UTF-8 character.
#include "editor/controls/BoundedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(BoundedText, CopiesWholeCharactersWithinTheBuffer) {
    struct Case {
        std::string source;
        std::size_t size;
        std::string expected;
    } cases[] = {
        {"abc", 8, "abc"},
        {"abcdef", 4, "abc"},
        {"ab\xC3\xA9", 4, "ab"},                         // é would need bytes 3 and 4
        {"ab\xC3\xA9", 5, "ab\xC3\xA9"},                 // fits exactly
        {"\xE2\x82\xAC\xE2\x82\xAC", 6, "\xE2\x82\xAC"}, // the second € is cut
        {"\xF0\x9F\x8E\xB5x", 4, ""},                    // a four-byte character in three bytes
        {"", 1, ""},
        {"abc", 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, 'X', sizeof buffer);
        controls::copyUtf8(buffer, c.size, c.source);
        EXPECT_EQ(std::string(buffer), c.expected) << c.source << " in " << c.size;
        EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer";
    }
}

TEST(BoundedText, TerminatesWhatAConverterLeft) {
    struct Case {
        std::string written; // as left in an 8-byte buffer, possibly without a zero
        std::string expected;
    } cases[] = {
        {std::string("12 dB\0zz", 8), "12 dB"},
        {"abcdefgh", "abcdefg"},
        {"abcde\xC3\xA9h", "abcde\xC3\xA9"}, // the zero replaces h; é is whole
        {"abcdef\xC3\xA9", "abcdef"},        // a cut lead byte
        {"abcde\xE2\x82\xAC", "abcde"},      // the zero lands on the last byte of €
        {"a\x80\x80\x80\x80\x80\x80\x80", "a\x80\x80\x80\x80\x80\x80"}, // stray bytes stay
    };
    for (const Case& c : cases) {
        char buffer[8];
        std::memcpy(buffer, c.written.data(), 8);
        controls::terminateUtf8(buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), c.expected) << c.written;
    }
}
