/*
 * Feeds small XML texts to XmlParser and compares the records it hands back with expected values.
 * Most tests follow one path: parseText runs a parse, then parameters, controls or resourceIds
 * copies the parser's lists into vectors, so the checks see the state after the parse has ended.
 * Several tests reuse one reader on purpose, because parameters survive from parse to parse while
 * controls are rebuilt. Failures are checked as text through parseError, and warnings by capturing
 * standard output. The tooltip escape test goes round the XML and calls decodeToolTip on records
 * it fills itself.
 */
#include "uidesc/XmlParser.h"
#include "uidesc/RecordText.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Each call wraps the text in a new stream, so two calls on one reader are two separate parses.
// Whatever carries over between them is held by the reader, not by the stream.
void parseText(XmlParser& reader, const std::string& text) {
    std::istringstream in(text);
    reader.parse(in);
}

// Asks for the count first and sizes the vector by it, since getParameters fills memory that the
// caller owns. The order is the parser's sorted order, not that of the document, so tests index
// the result by sorted position.
std::vector<ParameterRecord> parameters(const XmlParser& reader) {
    std::vector<ParameterRecord> out(static_cast<std::size_t>(reader.getNumParameters()));
    reader.getParameters(out.data(), reader.getNumParameters());
    return out;
}

// Works like parameters, but positions follow the document order of the first appearance of each
// control name.
std::vector<ControlRecord> controls(const XmlParser& reader) {
    std::vector<ControlRecord> out(static_cast<std::size_t>(reader.getNumControls()));
    reader.getControls(out.data(), reader.getNumControls());
    return out;
}

std::vector<int> resourceIds(const XmlParser& reader) {
    std::vector<int> out(static_cast<std::size_t>(reader.getNumResources()));
    reader.getResourceIds(out.data(), reader.getNumResources());
    return out;
}

std::vector<std::string> parameterNames(const XmlParser& reader) {
    std::vector<std::string> names;
    for (const ParameterRecord& p : parameters(reader))
        names.emplace_back(recordText(p.name));
    return names;
}

// Turns the outcome of a parse into a string, so that success and failure can be compared in one
// expression. Another exception type than XmlParseError passes through and fails the test.
std::string parseError(XmlParser& reader, const std::string& text) {
    try {
        parseText(reader, text);
    } catch (const XmlParseError& e) {
        return e.what();
    }
    return "no error";
}

// Takes the wording from expat itself, so the expectations hold whichever message text the linked
// library uses for a code.
std::string expatMessage(XML_Error code) {
    return XML_ErrorString(code);
}

} // namespace

// The sort puts records without a style first, then ascending styles, and keeps document order
// within a style; indices follow the sorted positions.
TEST(XmlParser, SortsParametersByStyleKeepingDocumentOrder) {
    XmlParser reader;
    parseText(reader, R"(<parameters>
        <p name="a" style="external"/><p name="b"/><p name="c" style="automatable"/>
        <p name="d" style="controlable"/><p name="e" style="external"/><p name="f" style="zz"/>
        <p name="g"/><p name="h" style="automatable"/><p name="i" style=""/>
        </parameters>)");
    // Unstyled b and g lead, then the automatable c and h, then d. The two external ones follow d
    // although a opens the document, and f and i with their unlisted styles close the list.
    EXPECT_EQ(parameterNames(reader),
              (std::vector<std::string>{"b", "g", "c", "h", "d", "a", "e", "f", "i"}));
    const auto p = parameters(reader);
    for (std::size_t i = 0; i < p.size(); ++i)
        EXPECT_EQ(p[i].m_nIndex, static_cast<int>(i));
    // The style is stored as a number: -1 stands for a missing attribute, 0 for automatable, and 3
    // for a text that is present but not recognised. Position 8 is i, whose style attribute is
    // there but empty.
    EXPECT_EQ(p[0].style, -1);
    EXPECT_EQ(p[8].style, 3) << "an empty style is another text";
}

TEST(XmlParser, ReadsParameterAttributes) {
    XmlParser reader;
    parseText(reader, R"(<encoding format="UTF8" locale="German"/>
        <parameters><p name="gain" friendlyName="Gain" label="dB" min="-24" max="12.5"
            step="0.5" default="-6" size="8" nTracks="1" style="automatable"/><p/></parameters>)");
    // The bare p element comes second in the text but first here, because it has no style and gain
    // has one.
    const auto p = parameters(reader);
    ASSERT_EQ(p.size(), 2u);
    const ParameterRecord& none = p[0];
    // Comparing with a default-constructed record keeps the test independent of the actual default
    // range and step.
    const ParameterRecord defaults;
    EXPECT_STREQ(none.name, "");
    EXPECT_STREQ(none.friendlyName, "");
    EXPECT_EQ(none.m_nIndex, 0);
    EXPECT_EQ(none.min, defaults.min);
    EXPECT_EQ(none.max, defaults.max);
    EXPECT_EQ(none.step, defaults.step);
    EXPECT_EQ(none.size, 4);
    EXPECT_STREQ(none.locale, "German") << "the encoding in force";
    EXPECT_EQ(none.m_bUtf8, 1);

    const ParameterRecord& gain = p[1];
    EXPECT_STREQ(gain.name, "gain");
    EXPECT_STREQ(gain.friendlyName, "Gain");
    EXPECT_STREQ(gain.label, "dB");
    // The limits, step and default used here are exact in binary floating point, so plain equality
    // is enough and no tolerance is needed.
    EXPECT_EQ(gain.min, -24.0f);
    EXPECT_EQ(gain.max, 12.5f);
    EXPECT_EQ(gain.step, 0.5f);
    // The one default attribute fills two fields, the current value and the default.
    EXPECT_EQ(gain.m_fValue, -6.0f);
    EXPECT_EQ(gain.m_fDefault, -6.0f);
    EXPECT_EQ(gain.size, 8);
    EXPECT_EQ(gain.nTracks, 1);
    EXPECT_EQ(gain.style, 0);
    // The input has no attributes for these two flags; the parser leaves them set on a parameter
    // it has read.
    EXPECT_EQ(gain.m_nNotify, 1);
    EXPECT_EQ(gain.m_nChanged, 1);
    EXPECT_EQ(parameterNames(reader), (std::vector<std::string>{"", "gain"}))
        << "nTracks 1 makes no copies";
}

TEST(XmlParser, TracksMakeNumberedCopiesBoundToTheSameControl) {
    XmlParser reader;
    parseText(reader, R"(<parameters><p name="x" style="controlable"/>
        <p name="gain" friendlyName="Gain" nTracks="3" style="automatable"/>
        <p name="y" style="automatable"/></parameters>
        <template><knob name="k" parameter="gain"/></template>)");
    // The first copy keeps the bare name and the numbering starts at 1 on the second, so three
    // tracks give gain, gain1 and gain2. The copies stay together ahead of y because the sort
    // keeps their order, while x moves behind them for its style.
    EXPECT_EQ(parameterNames(reader),
              (std::vector<std::string>{"gain", "gain1", "gain2", "y", "x"}));
    const auto p = parameters(reader);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(p[static_cast<std::size_t>(i)].friendlyName, "Gain");
        EXPECT_EQ(p[static_cast<std::size_t>(i)].nTracks, 3);
        // All three copies point back to control 0, though the knob names just gain. A change that
        // binds the named record alone would leave gain1 and gain2 at -1.
        EXPECT_EQ(p[static_cast<std::size_t>(i)].m_nControl, 0);
    }
    EXPECT_EQ(p[3].m_nControl, -1);
    // The control holds the sorted index of the first copy. In the document gain is the second
    // parameter, so an index taken before the sort would be 1.
    EXPECT_EQ(controls(reader)[0].parameter, 0);
}

TEST(XmlParser, TrackCopiesAreBounded) {
    XmlParser reader;
    // Without a bound this short text would ask for two billion records. The limit counts the
    // original too, so the total is exactly kMaxTracks.
    parseText(reader, R"(<parameters><p name="t" nTracks="2000000000"/></parameters>)");
    EXPECT_EQ(reader.getNumParameters(), XmlParser::kMaxTracks);
}

// A redefinition replaces the whole record, later parses included, and the sort numbers again.
TEST(XmlParser, RedefinedParameterStartsFromTheDefaults) {
    XmlParser reader;
    parseText(reader, R"(<parameters><p name="a" min="5" max="9" label="Hz" style="automatable"/>
        <p name="b" style="automatable"/></parameters>)");
    // The second text mentions a alone, yet b is still listed afterwards: parameters add up over
    // the parses of one reader.
    parseText(reader, R"(<parameters><p name="a"/></parameters>)");
    EXPECT_EQ(parameterNames(reader), (std::vector<std::string>{"a", "b"}));
    const ParameterRecord a = parameters(reader)[0];
    // The earlier 5 and 9 are gone although the second definition gives no range, which shows that
    // the attributes are not merged with the old record.
    EXPECT_EQ(a.min, 0.0f);
    EXPECT_EQ(a.max, 1.0f);
    EXPECT_STREQ(a.label, "");
    EXPECT_EQ(a.style, -1);
    EXPECT_EQ(a.m_nIndex, 0);
}

// Names, labels and tooltips longer than their fields, with and without a character at the cut:
// the field keeps whole characters, and a control naming the long parameter still finds it.
TEST(XmlParser, LongTextsAreCutAndFoundUnderTheCutName) {
    // Pairs an input with the number of bytes expected to survive. The counts are bytes, not
    // characters, because the fields are measured in bytes: at most 63 for names and labels, 254
    // for tooltips.
    struct Case {
        std::string name;
        std::size_t nameKept; // bytes
        std::string tip;
        std::size_t tipKept;
    };
    // One character of two UTF-8 bytes and one of three, so the cut can fall after the first or
    // the second byte of a character.
    const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC";
    // With 62 letters a two-byte character would end at byte 64, past the 63 that fit, so it is
    // dropped whole and 62 remain. With 61 letters it ends at byte 63 and stays. The tooltips
    // repeat this around 254: 253 + 2 and 252 + 3 are too long, 252 + 2 fits.
    const Case cases[] = {
        {std::string(70, 'n'), 63, std::string(300, 't'), 254},
        {std::string(62, 'n') + e + "xyz", 62, std::string(253, 't') + e + "xyz", 253},
        {std::string(61, 'n') + euro + "xyz", 61, std::string(252, 't') + euro, 252},
        {std::string(61, 'n') + e + "xyz", 63, std::string(252, 't') + e + "xyz", 254},
    };
    for (const Case& c : cases) {
        XmlParser reader;
        parseText(reader, "<parameters><p name=\"" + c.name + "\" label=\"" + c.name +
                              "\"/></parameters><template><knob name=\"" + c.name +
                              "\" parameter=\"" + c.name + "\" ToolTip=\"" + c.tip +
                              "\"/></template>");
        const ParameterRecord p = parameters(reader)[0];
        EXPECT_EQ(std::string(p.name), c.name.substr(0, c.nameKept));
        EXPECT_EQ(std::string(p.label), c.name.substr(0, c.nameKept));
        const ControlRecord control = controls(reader)[0];
        EXPECT_EQ(std::string(control.name), c.name.substr(0, c.nameKept));
        EXPECT_EQ(std::string(control.ToolTip), c.tip.substr(0, c.tipKept));
        // The attribute carries the full name while the record holds the cut one, so the lookup
        // has to cut its text in the same way before comparing.
        EXPECT_EQ(control.parameter, 0) << "found under its cut name: " << c.name;
    }
}

TEST(XmlParser, ResourcesCountFrom1001AndTheFirstDefinitionWins) {
    XmlParser reader;
    // The warning about the unknown resource goes to standard output. The capture has to begin
    // before the parse and be ended by GetCapturedStdout.
    testing::internal::CaptureStdout();
    parseText(reader, R"(<resources><png name="a"/><bitmap name="b" path="b.bmp"/>
        <png name="a" id="5"/><png name="z" id="0"/><cursor name="c"/><other name="o"/>
        <icon name="i" id="-4"/></resources>
        <png name="outside"/>
        <template background="b"><knob name="k" handle="c" background="b" handleOver=""
            backgroundOver="missing"/></template>)");
    const std::string out = testing::internal::GetCapturedStdout();
    // An automatic identifier is 1001 plus the number of resources already kept. The second a is
    // ignored and does not count; z keeps its explicit 0 but still takes the third place, so 1003
    // goes unused and c gets 1004.
    EXPECT_EQ(resourceIds(reader), (std::vector<int>{1001, 1002, 0, 1004, 1005}));
    EXPECT_EQ(reader.getBackgroundId(), 1002);
    const ControlRecord k = controls(reader)[0];
    EXPECT_EQ(k.handle, 1004);
    EXPECT_EQ(k.background, 1002);
    EXPECT_EQ(k.handleOver, -1) << "an empty value changes nothing";
    EXPECT_EQ(k.backgroundOver, -1);
    // The name is searched for within the output, not compared with all of it, so the wording
    // around it may change without breaking this test.
    EXPECT_NE(out.find("\"missing\""), std::string::npos);

    // Asks for fewer identifiers than the parser holds. The value -7 matches none of the expected
    // ones, so a place left unwritten would show.
    int few[2] = {-7, -7};
    reader.getResourceIds(few, 2);
    EXPECT_EQ(few[1], 1002);
}

// Template identifiers are internal; what shows is the background that counts.
TEST(XmlParser, LastTemplateBackgroundCountsAcrossParses) {
    XmlParser reader;
    parseText(reader, R"(<resources><png name="one"/><png name="two"/></resources>
        <template name="t" background="one"/><template name="u" background="two"/>)");
    EXPECT_EQ(reader.getBackgroundId(), 1002);
    // The first two templates are gone from this text, but the background chosen in the earlier
    // parse stays in force.
    parseText(reader, R"(<template name="t"/>)");
    EXPECT_EQ(reader.getBackgroundId(), 1002) << "a template without background keeps it";
    // Naming an unknown resource differs from naming none: it resets the background to -1 instead
    // of keeping 1002.
    parseText(reader, R"(<template name="t" background="nothing"/>)");
    EXPECT_EQ(reader.getBackgroundId(), -1);
}

TEST(XmlParser, ControlWithoutAttributesHasTheDefaults) {
    XmlParser reader;
    parseText(reader, "<template><knob/></template>");
    ASSERT_EQ(reader.getNumControls(), 1);
    const ControlRecord c = controls(reader)[0];
    // These fields share -1 as the mark for "not set", which is distinct from 0, a valid index for
    // a parameter or a group position.
    for (int v : {c.parameter, c.background, c.handle, c.handleOver, c.backgroundOver,
                  c.m_nGroupIndex, c.fontsize, c.m_nContainer})
        EXPECT_EQ(v, -1);
    EXPECT_EQ(c.base, 2.0f);
    // The tag is the length of the list before the control is added, so the first control gets 0.
    EXPECT_EQ(c.iControlTag, 0);
    EXPECT_STREQ(c.m_szType, "knob");
    EXPECT_EQ(c.m_bHasToolTip, 0);
    for (const char* text :
         {c.group, c.name, c.style, c.ButtonText, c.ToolTip, c.fgColor, c.bgColor})
        EXPECT_STREQ(text, "");
}

TEST(XmlParser, ReadsControlAttributes) {
    XmlParser reader;
    parseText(reader, R"(<parameters><p name="a"/><p name="b"/></parameters>
        <template><WinRadioButton name="r0" group="g" parameter="b" size="1, 2,30,40"
            fontsize="11" fgColor="1,2,3,4" bgColor="SystemColorBack" style="noMouse"
            ButtonText="One" base="10" drawMode="-2.7" alpha="0.5"/>
        <WinRadioButton name="r1" group="g" size="5,6"/><knob name="k" group=""/></template>)");
    const auto c = controls(reader);
    ASSERT_EQ(c.size(), 3u);
    // Neither parameter has a style, so they keep document order and b has index 1.
    EXPECT_EQ(c[0].parameter, 1);
    // The text has a space after its first comma; the numbers are read past it.
    EXPECT_EQ(c[0].size[0], 1);
    EXPECT_EQ(c[0].size[1], 2);
    EXPECT_EQ(c[0].size[2], 30);
    EXPECT_EQ(c[0].size[3], 40);
    EXPECT_EQ(c[0].fontsize, 11);
    EXPECT_STREQ(c[0].fgColor, "1,2,3,4");
    EXPECT_STREQ(c[0].bgColor, "SystemColorBack");
    EXPECT_STREQ(c[0].style, "noMouse");
    EXPECT_STREQ(c[0].ButtonText, "One");
    EXPECT_EQ(c[0].base, 10.0f);
    // The fraction is dropped towards zero: -2.7 becomes -2, where rounding down would give -3.
    EXPECT_EQ(c[0].drawMode, -2);
    EXPECT_EQ(c[0].alpha, 0.5f);
    EXPECT_STREQ(c[0].m_szType, "WinRadioButton");
    // Group index: the earlier records of the same group.
    EXPECT_EQ(c[0].m_nGroupIndex, 0);
    EXPECT_EQ(c[1].m_nGroupIndex, 1);
    // An empty group attribute counts as no group, so the knob gets -1 and not position 0 in a
    // group with an empty name.
    EXPECT_EQ(c[2].m_nGroupIndex, -1);
    EXPECT_STREQ(c[2].group, "");
    // Numbers that the size text does not supply keep the defaults.
    EXPECT_EQ(c[1].size[0], 5);
    EXPECT_EQ(c[1].size[1], 6);
    EXPECT_EQ(c[1].size[2], ControlRecord{}.size[2]);
    EXPECT_EQ(c[1].size[3], ControlRecord{}.size[3]);
    // The binding is recorded on both sides: control 0 holds parameter 1, and parameter 1 points
    // back to control 0.
    EXPECT_EQ(parameters(reader)[1].m_nControl, 0);
}

TEST(XmlParser, UnknownParameterWarnsAndLeavesTheControlUnbound) {
    XmlParser reader;
    testing::internal::CaptureStdout();
    // The parameter is defined, but after the control that names it. Names are resolved as the
    // control is read and are not looked up again later in the parse.
    parseText(reader, R"(<template><knob name="k" parameter="gain"/></template>
        <parameters><p name="gain"/></parameters>)");
    // Compares the complete output, so a second warning or any other printed text would fail the
    // test as well.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nWarning: Parameter \"gain\" not found!\n");
    EXPECT_EQ(controls(reader)[0].parameter, -1) << "parameters must precede their controls";
}

// Controls are kept by name: a repeated name (the empty one too) replaces the record in place
// and carries the list's length as its tag. Every parse builds the list afresh.
TEST(XmlParser, ControlsAreReplacedByNameAndRebuiltEachParse) {
    XmlParser reader;
    parseText(reader, R"(<template><knob name="a"/><dial/><knob name="b"/><display name="a"/>
        <knob/></template>)");
    const auto c = controls(reader);
    // Five elements leave three records. The second a replaces the first, and the last knob
    // replaces the dial, since both have the empty name.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_STREQ(c[0].m_szType, "display");
    // When display replaces a, the list already holds three records, so its tag is 3 although it
    // stays at position 0. The unnamed knob gets 3 for the same reason, so tags are not unique.
    EXPECT_EQ(c[0].iControlTag, 3);
    EXPECT_STREQ(c[1].m_szType, "knob");
    EXPECT_EQ(c[1].iControlTag, 3);
    EXPECT_EQ(c[2].iControlTag, 2);
    parseText(reader, "<template><knob name=\"only\"/></template>");
    EXPECT_EQ(reader.getNumControls(), 1);
    // Even a text without any element counts as a parse and empties the list.
    parseText(reader, "");
    EXPECT_EQ(reader.getNumControls(), 0);
}

// Each tooltip escape as the pair between two letters, then the decoded byte in its place.
TEST(XmlParser, ToolTipEscapes) {
    struct Case {
        const char* pair;
        // Unsigned, because values from 0x80 up would be a narrowing error in the braces below
        // where plain char is signed.
        unsigned char byte;
    };
    const Case cases[] = {
        {"\\n", 0x0A}, {"\\e", 0xE8}, {"\\E", 0xC8}, {"\\a", 0xE0}, {"\\A", 0xC0}, {"\\u", 0xF9},
        {"\\U", 0xD9}, {"/e", 0xE9},  {"/E", 0xC9},  {"/a", 0xE1},  {"/A", 0xC1},  {"/u", 0xFB},
        {"/U", 0xDB},  {"/o", 0xF4},  {"/O", 0xD4},  {"/c", 0xE7},  {"/C", 0xC7},  {"!e", 0xEA},
        {"!E", 0xCA},  {"%e", 0xEB},  {"%E", 0xCB},  {"%i", 0xEF},  {"%I", 0xCF},  {"%a", 0xE4},
        {"%A", 0xC4},  {"%o", 0xF6},  {"%O", 0xD6},  {"%u", 0xFC},  {"%U", 0xDC},
    };
    XmlParser reader;
    for (const Case& c : cases) {
        // Decoding changes the record in place, so each pair starts with a new one.
        ControlRecord r;
        copyRecordText(r.ToolTip, std::string("x") + c.pair + "y");
        reader.decodeToolTip(r);
        // Four bytes become three. The y behind the pair has to move up by one, which shows that
        // the rest of the text is kept and closed.
        EXPECT_EQ(std::string(r.ToolTip), std::string("x") + static_cast<char>(c.byte) + "y")
            << c.pair;
    }
    // Pairs that are no escape stay, and so does a last character.
    for (const char* kept : {"\\x", "/i", "!a", "%n", "x\\", "a/", "\\\\"}) {
        ControlRecord r;
        // A text ending in a backslash or slash has no second character to pair with, so the
        // decoder must keep it as it is. Two backslashes also stay two: a backslash does not
        // escape itself.
        copyRecordText(r.ToolTip, kept);
        reader.decodeToolTip(r);
        EXPECT_STREQ(r.ToolTip, kept);
    }
}

TEST(XmlParser, ToolTipBoxFromTheCharacterWidths) {
    XmlParser reader;
    // In the raw string the backslash and n reach the parser as two characters. They become a line
    // break through the tooltip decoding, not through C++ or XML.
    parseText(reader, R"(<template><k name="cafe" ToolTip="Caf/e\nole"/>
        <k name="wide" ToolTip="W\nMi"/><k name="none" ToolTip=""/>
        <k name="utf8" ToolTip="&#xE9;&#xFF;"/></template>)");
    const auto c = controls(reader);
    EXPECT_EQ(std::string(c[0].ToolTip), "Caf\xE9\nole");
    EXPECT_EQ(c[0].m_nToolTipWidth, 23);
    // The height is 2 plus 12 for each line: 26 for the two lines here, 14 for the single line of
    // the last control.
    EXPECT_EQ(c[0].m_nToolTipHeight, 26);
    EXPECT_EQ(c[0].m_bHasToolTip, 1);
    // The width is 2 plus that of the widest line; here both lines come to 10.
    EXPECT_EQ(c[1].m_nToolTipWidth, 2 + 10) << "W 10 against M 8 + i 2";
    // An empty tooltip is treated as none and gets no box, so the margin of 2 is not added either.
    EXPECT_EQ(c[2].m_bHasToolTip, 0);
    EXPECT_EQ(c[2].m_nToolTipWidth, 0);
    // Bytes from 0x80 up (here four UTF-8 bytes) are 6 wide each.
    EXPECT_EQ(c[3].m_nToolTipWidth, 2 + 4 * 6);
    EXPECT_EQ(c[3].m_nToolTipHeight, 14);
}

// Containers are numbered from 1 within each parse, close with their end tag, and never reach
// beyond the editor's container table.
TEST(XmlParser, ContainersAreNumberedPerParseWithinTheTable) {
    const std::string text = R"(<template><container name="c"><template><knob name="in"/>
        </template></container><knob name="out"/></template>)";
    XmlParser reader;
    // The second pass reuses the reader. A counter that was not reset would number the container 2
    // this time.
    for (int pass = 0; pass < 2; ++pass) {
        parseText(reader, text);
        const auto c = controls(reader);
        ASSERT_EQ(c.size(), 3u);
        EXPECT_EQ(c[0].m_nContainer, 1) << "the container carries its own identifier";
        EXPECT_EQ(c[1].m_nContainer, 1);
        // The knob after the closing tag has no container, so the end tag must restore the state
        // from before the container opened.
        EXPECT_EQ(c[2].m_nContainer, -1);
    }

    // Twice as many containers as the table holds, with distinct names so that they do not replace
    // one another.
    std::string many = "<template>";
    for (int i = 0; i < 2 * XmlParser::kMaxContainers; ++i)
        many += "<container name=\"c" + std::to_string(i) + "\"/>";
    many += "</template>";
    // Captured to keep the output of this parse out of the test log; the text is not checked.
    testing::internal::CaptureStdout();
    parseText(reader, many);
    testing::internal::GetCapturedStdout();
    int highest = -1;
    for (const ControlRecord& c : controls(reader)) {
        EXPECT_LT(c.m_nContainer, XmlParser::kMaxContainers);
        highest = std::max(highest, c.m_nContainer);
    }
    // The bound checked in the loop would also hold if no container were numbered. This shows that
    // the numbers do run up to the last place of the table.
    EXPECT_EQ(highest, XmlParser::kMaxContainers - 1);
}

TEST(XmlParser, ReadingStopsAtTheFirstNul) {
    std::string text = "<template><knob name=\"a\"/></template>";
    // Pads with spaces so that the zero byte falls at offset 100, after a complete element.
    text.resize(100, ' ');
    // The zero byte is built with a count, because appending it as a C string would add nothing.
    // If reading went on past it, knob b would join the list and the count would be 2.
    text += std::string(1, '\0') + "<template><knob name=\"b\"/></template>";
    text.resize(600, 'x');
    XmlParser reader;
    parseText(reader, text);
    ASSERT_EQ(reader.getNumControls(), 1);
    EXPECT_STREQ(controls(reader)[0].name, "a");

    XmlParser empty;
    // With the zero byte first there is no text at all, so the unfinished tag behind it raises no
    // error.
    parseText(empty, std::string(1, '\0') + "<garbage");
    parseText(empty, "");
    EXPECT_EQ(empty.getNumControls(), 0);
}

// A long element spans several pieces; its events arrive within the same parse.
TEST(XmlParser, ElementsSpanningPiecesArriveInTheSameParse) {
    // The long attribute keeps the element open over piece borders. The test checks the name and
    // not the style, as it is the arrival of the element that matters.
    const std::string text =
        "<template><knob name=\"long\" style=\"" + std::string(5000, 's') + "\"/></template>";
    XmlParser reader;
    parseText(reader, text);
    ASSERT_EQ(reader.getNumControls(), 1);
    EXPECT_STREQ(controls(reader)[0].name, "long");

    // Exactly one piece long: the reader feeds an empty piece after it and stops.
    std::string exact = "<template><knob name=\"e\"/></template>";
    // Trailing spaces bring the text to the exact piece size without adding an element.
    exact.resize(XmlParser::kPieceSize, ' ');
    parseText(reader, exact);
    EXPECT_EQ(reader.getNumControls(), 1);
}

TEST(XmlParser, ParseErrorsCarryTheMessageAndLine) {
    struct Case {
        const char* text;
        XML_Error code;
        int line;
    };
    const Case cases[] = {
        {"<parameters>\n<p name=\"a\"/>\n</parameter>", XML_ERROR_TAG_MISMATCH, 3},
        {"<?xml version=\"1.0\"?><template/>", XML_ERROR_MISPLACED_XML_PI, 1},
        {"\n\n\n<a b=\"1\" b=\"2\"/>", XML_ERROR_DUPLICATE_ATTRIBUTE, 4},
        {"<a>&undefined;</a>", XML_ERROR_UNDEFINED_ENTITY, 1},
    };
    for (const Case& c : cases) {
        XmlParser reader;
        EXPECT_EQ(parseError(reader, c.text),
                  expatMessage(c.code) + " at line " + std::to_string(c.line))
            << c.text;
    }
}

TEST(XmlParser, OpenElementsAndSeveralTopLevelElementsAreAccepted) {
    XmlParser reader;
    // Standard XML allows one top-level element and demands its end tag. This text has five, and
    // the last one stays open at the end without an error.
    EXPECT_EQ(parseError(reader, R"(<encoding format="UTF8"/><parameters><p name="a"/></parameters>
        <resources><png name="r"/></resources><template><knob name="k"/></template><left>)"),
              "no error");
    EXPECT_EQ(reader.getNumParameters(), 1);
    EXPECT_EQ(reader.getNumResources(), 1);
    EXPECT_EQ(reader.getNumControls(), 1);
}

// After a parse error the next parse starts from a fresh event parser: it reads its text
// (lines counted from 1 again) and what the failed parse had made stays.
TEST(XmlParser, ParseAfterAnErrorStartsAfresh) {
    XmlParser reader;
    // The parameters element is complete before the mismatched tag on the second line, so its
    // record is already in the list when the parse fails.
    EXPECT_NE(parseError(reader, "<parameters><p name=\"kept\"/></parameters>\n<a></b>"),
              "no error");
    EXPECT_EQ(parseError(reader, "<template><knob name=\"k\"/></template>"), "no error");
    EXPECT_EQ(reader.getNumControls(), 1);
    EXPECT_EQ(parameterNames(reader), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(parseError(reader, "\n<a></b>"), expatMessage(XML_ERROR_TAG_MISMATCH) + " at line 2");
    EXPECT_EQ(parseError(reader, "<template><knob name=\"again\"/></template>"), "no error");
    EXPECT_STREQ(controls(reader)[0].name, "again");
}
