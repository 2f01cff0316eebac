#include "uidesc/ControlRecord.h"
#include "uidesc/ParameterRecord.h"
#include "uidesc/RecordText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The built-in default record is what every store entry and every parsed definition starts from.
TEST(ParameterRecord, BuiltInDefaultRecord) {
    const ParameterRecord r;
    EXPECT_EQ(r.m_nIndex, -1);
    EXPECT_EQ(r.m_fValue, 0.0f);
    EXPECT_EQ(r.min, 0.0f);
    EXPECT_EQ(r.max, 1.0f);
    EXPECT_EQ(r.step, 0.1f);
    EXPECT_STREQ(r.name, "");
    EXPECT_STREQ(r.friendlyName, "");
    EXPECT_STREQ(r.label, "");
    EXPECT_EQ(r.style, kStyleNone);
    EXPECT_EQ(r.m_nNotify, 1);
    EXPECT_EQ(r.size, 4);
    EXPECT_EQ(r.nTracks, 0);
    EXPECT_EQ(r.m_fDefault, 0.0f);
    EXPECT_EQ(r.m_nChanged, 1);
    // One divided by the range: 1 / (1 - 0) = 1.
    EXPECT_EQ(r.m_fInvRange, 1.0f);
    EXPECT_EQ(r.m_fSteps, 100.0f) << "not the 10 that range and step would give";
    EXPECT_EQ(r.m_nControl, -1);
    EXPECT_STREQ(r.locale, "Ansi");
    EXPECT_EQ(r.m_bUtf8, 0);
}

TEST(ControlRecord, ValuesBeforeTheAttributesAreRead) {
    const ControlRecord r;
    for (int v : {r.parameter, r.background, r.handle, r.handleOver, r.backgroundOver,
                  r.m_nGroupIndex, r.fontsize, r.m_nContainer})
        EXPECT_EQ(v, -1);
    EXPECT_EQ(r.size[2], -1) << "width taken from the bitmap";
    EXPECT_EQ(r.size[3], -1) << "height taken from the bitmap";
    EXPECT_EQ(r.base, 2.0f);
    EXPECT_EQ(r.m_nToolTipWidth, 0);
    EXPECT_EQ(r.m_nToolTipHeight, 0);
    EXPECT_EQ(r.m_bHasToolTip, 0);
    for (const char* text : {r.group, r.name, r.m_szType, r.style, r.ButtonText, r.ToolTip,
                             r.m_szReserved, r.fgColor, r.bgColor})
        EXPECT_STREQ(text, "");
}

// Texts longer than a field keep their first capacity - 1 bytes and a NUL.
TEST(RecordText, CutsToTheFieldAndTerminates) {
    struct Case {
        std::size_t length;
        std::size_t stored;
    };
    // The lengths surround the limit of the 64-byte name field: 63 characters still fit beside the
    // NUL, while 64 and 70 are both cut to 63.
    for (const Case c : {Case{0, 0}, Case{62, 62}, Case{63, 63}, Case{64, 63}, Case{70, 63}}) {
        ParameterRecord r;
        // The field is filled to its last byte without a NUL, so strlen gives the right length
        // only if the copy writes the terminator itself, for the empty text too.
        std::memset(r.name, 'x', sizeof r.name);
        copyRecordText(r.name, std::string(c.length, 'a'));
        EXPECT_EQ(std::strlen(r.name), c.stored) << "length " << c.length;
        EXPECT_EQ(std::string(r.name), std::string(c.stored, 'a'));
    }
    ControlRecord control;
    copyRecordText(control.ToolTip, std::string(300, 't'));
    EXPECT_EQ(recordText(control.ToolTip), std::string(254, 't'));

    char none[1] = {'z'};
    // With a capacity of 0 there is no room even for the NUL, so nothing may be written.
    copyRecordText(none, 0, "abc");
    EXPECT_EQ(none[0], 'z') << "a field without room is left alone";
}

// UTF-8 texts at the cut of an 8-byte field (7 bytes and the NUL): a character that does not fit
// whole is left out, and nothing is written past the field.
TEST(RecordText, CutsBetweenCharacters) {
    struct Case {
        const char* text;
        const char* stored;
    };
    const Case cases[] = {
        {"abcdefg", "abcdefg"},
        {"abcde\xC3\xA9", "abcde\xC3\xA9"},             // a 2-byte character ends the room
        {"abcdef\xC3\xA9", "abcdef"},                   // ... and straddles the cut
        {"abcd\xE2\x82\xAC", "abcd\xE2\x82\xAC"},       // 3 bytes, fits
        {"abcde\xE2\x82\xAC", "abcde"},                 // 3 bytes, the last past the cut
        {"abcdef\xE2\x82\xACz", "abcdef"},              // 3 bytes, two past the cut
        {"abc\xF0\x9F\x94\x8A", "abc\xF0\x9F\x94\x8A"}, // 4 bytes, fits
        {"abcd\xF0\x9F\x94\x8A", "abcd"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"abcdefgh\xC3\xA9", "abcdefg"}, // the cut falls before a character: nothing dropped
    };
    constexpr std::size_t kField = 8, kGuard = 4;
    for (const Case& c : cases) {
        char buffer[kField + kGuard];
        std::memset(buffer, 'x', sizeof buffer);
        copyRecordText(buffer, kField, c.text);
        EXPECT_EQ(std::string(buffer), c.stored) << c.text;
        EXPECT_EQ(fitRecordText(c.text, kField), c.stored) << c.text;
        EXPECT_EQ(std::string(buffer + kField, kGuard), std::string(kGuard, 'x')) << c.text;
    }
}

TEST(RecordText, ReadsNoFurtherThanAnUnterminatedField) {
    // The four characters leave no room for a NUL, so the array's size is the only thing that ends
    // the read.
    char field[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(recordText(field), "abcd");
}
