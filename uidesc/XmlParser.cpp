#include "uidesc/XmlParser.h"

#include "uidesc/AttributeText.h"
#include "uidesc/RecordText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <istream>

namespace {

// The root that the description is parsed inside.
constexpr std::string_view kRootStart = "<start>";
constexpr std::string_view kRootEnd = "</start>";
constexpr int kFirstResourceId = 1001;
constexpr int kFirstTemplateId = 2001;
constexpr int kToolTipLineHeight = 12;
constexpr int kToolTipMargin = 2;

struct ToolTipEscape {
    char first;
    char second;
    unsigned char byte; // ISO 8859-1
};

// The slash before u and o gives the circumflex letters.
constexpr ToolTipEscape kToolTipEscapes[] = {
    {'\\', 'n', 0x0A}, {'\\', 'e', 0xE8}, {'\\', 'E', 0xC8}, {'\\', 'a', 0xE0}, {'\\', 'A', 0xC0},
    {'\\', 'u', 0xF9}, {'\\', 'U', 0xD9}, {'/', 'e', 0xE9},  {'/', 'E', 0xC9},  {'/', 'a', 0xE1},
    {'/', 'A', 0xC1},  {'/', 'u', 0xFB},  {'/', 'U', 0xDB},  {'/', 'o', 0xF4},  {'/', 'O', 0xD4},
    {'/', 'c', 0xE7},  {'/', 'C', 0xC7},  {'!', 'e', 0xEA},  {'!', 'E', 0xCA},  {'%', 'e', 0xEB},
    {'%', 'E', 0xCB},  {'%', 'i', 0xEF},  {'%', 'I', 0xCF},  {'%', 'a', 0xE4},  {'%', 'A', 0xC4},
    {'%', 'o', 0xF6},  {'%', 'O', 0xD6},  {'%', 'u', 0xFC},  {'%', 'U', 0xDC},
};

// 0 when the pair is no escape.
unsigned char escapeByte(char first, char second) {
    for (const ToolTipEscape& e : kToolTipEscapes)
        if (e.first == first && e.second == second)
            return e.byte;
    return 0;
}

bool equals(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

// Case matters. Unknown or empty text gives kStyleOther; kStyleNone remains for parameters that
// have no style attribute.
int styleKeyword(const char* value) {
    if (equals(value, "automatable"))
        return kStyleAutomatable;
    if (equals(value, "controlable"))
        return kStyleControlable;
    if (equals(value, "external"))
        return kStyleExternal;
    return kStyleOther;
}

// Null marks an element that is no image resource, so this also serves as the filter in
// startElement.
const char* resourceType(const char* element) {
    if (equals(element, "bitmap"))
        return "BITMAP";
    if (equals(element, "png"))
        return "PNG";
    if (equals(element, "cursor"))
        return "CURSOR";
    if (equals(element, "icon"))
        return "ICON";
    return nullptr;
}

// Names are kept and found cut to the capacity of a record's name field.
std::string_view asRecordName(std::string_view name) {
    return fitRecordText(name, sizeof(ParameterRecord::name));
}

// Calls f(name, value) for every attribute pair.
template <class F>
void forEachAttribute(const char** attributes, F&& f) {
    // The array alternates names and values and ends with a null; a null array counts as empty.
    for (const char** a = attributes; a && a[0] && a[1]; a += 2)
        f(a[0], a[1]);
}

} // namespace

bool parameterStyleLess(const ParameterRecord& a, const ParameterRecord& b) {
    return a.style < b.style;
}

XmlParser::XmlParser() {
    // Bytes not listed below keep a width of 6, for instance 'b' and those from 0x80 up.
    std::fill(std::begin(m_nCharWidth), std::end(m_nCharWidth), 6);
    auto widths = [this](int width, const char* bytes) {
        for (const char* p = bytes; *p; ++p)
            m_nCharWidth[static_cast<unsigned char>(*p)] = width;
    };
    m_nCharWidth[0x0A] = 0; // line feed
    widths(2, "!il");
    widths(3, " .:;fjt|");
    widths(4, "(),-/1IJ[]rsz\\");
    widths(5, "023456789?L_acex{}");
    widths(7, "ACDGHNU");
    widths(8, "MOQmw");
    widths(10, "W");
    openRoot();
}

// An exception leaving a destructor would end the program, so whatever the closing feed throws is
// swallowed.
XmlParser::~XmlParser() {
    try {
        feed(kRootEnd.data(), kRootEnd.size(), true);
    } catch (...) {
        // Closing the root only finishes the document; nothing is left to report to.
    }
}

// XML allows a single top element, so a description with several elements side by side parses only
// inside this root.
void XmlParser::openRoot() {
    feed(kRootStart.data(), kRootStart.size(), false);
}

// The stack and depth are emptied before openRoot, because startElement pushes the root again. The
// record lists are left alone, so definitions survive a failed parse.
void XmlParser::restart() {
    reset();
    m_elementStack.clear();
    m_nDepth = 0;
    m_nContainer = -1;
    openRoot();
}

void XmlParser::parse(std::istream& in) {
    m_controls.clear();
    // Identifiers index the editor's container table, which holds one description's containers.
    m_nContainerCount = 0;
    m_nContainer = -1;
    char piece[kPieceSize];
    for (;;) {
        in.read(piece, kPieceSize);
        const auto got = static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0));
        const void* nul = std::memchr(piece, '\0', got);
        const std::size_t n =
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - piece) : got;
        bool ok = false;
        try {
            ok = feed(piece, n, false);
        } catch (...) {
            // An exception from a handler leaves the event parser in the middle of a document; the
            // restart makes the next parse possible before the caller sees the exception.
            restart();
            throw;
        }
        if (!ok) {
            // The message and line are collected before restart discards the parser state they
            // describe.
            const std::string text = errorMessage() + " at line " + std::to_string(errorLine());
            restart();
            throw XmlParseError(text);
        }
        // A short piece means the end of the stream or a NUL. A stream of exactly 512 bytes takes
        // a second pass, which feeds 0 bytes and then returns.
        if (n != static_cast<std::size_t>(kPieceSize))
            return;
    }
}

// A negative count copies nothing, and one beyond the list leaves the rest of out untouched.
void XmlParser::getParameters(ParameterRecord* out, int count) const {
    const auto n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), m_parameters.size());
    std::copy_n(m_parameters.begin(), n, out);
}

void XmlParser::getControls(ControlRecord* out, int count) const {
    const auto n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), m_controls.size());
    std::copy_n(m_controls.begin(), n, out);
}

void XmlParser::getResourceIds(int* ids, int count) const {
    const auto n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), m_resources.size());
    for (std::size_t i = 0; i < n; ++i)
        ids[i] = m_resources[i].id;
}

// Resolved when asked, so a template may name its background before that resource is defined.
int XmlParser::getBackgroundId() const {
    return findResourceId(m_strBackground);
}

void XmlParser::decodeToolTip(ControlRecord& record) const {
    char* text = record.ToolTip;
    std::size_t length = recordText(record.ToolTip).size();
    int lineFeeds = 0;
    // The bound leaves a lone last byte as plain text and keeps length - i - 2 below from wrapping
    // under zero.
    for (std::size_t i = 0; i + 1 < length; ++i) {
        const unsigned char byte = escapeByte(text[i], text[i + 1]);
        if (!byte)
            continue;
        // The pair shrinks to one byte and the tail moves up: a, backslash, n, b with length 4
        // becomes a, line feed, b with length 3. The decoded byte is not examined again.
        text[i] = static_cast<char>(byte);
        std::memmove(text + i + 1, text + i + 2, length - i - 2);
        text[--length] = '\0';
        if (byte == 0x0A)
            ++lineFeeds;
    }
    // Two lines of text give 12 * 2 + 2 = 26.
    record.m_nToolTipHeight = kToolTipLineHeight * (1 + lineFeeds) + kToolTipMargin;

    int widest = 0;
    int line = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') {
            line = 0;
            continue;
        }
        // Bytes from 0x80 up index the table as the unsigned values they are.
        line += m_nCharWidth[static_cast<unsigned char>(text[i])];
        widest = std::max(widest, line);
    }
    // The widest line counts: "Wi" above "ll" measures 10 + 2 = 12 against 4, so the width is 14.
    record.m_nToolTipWidth = kToolTipMargin + widest;
}

void XmlParser::startElement(const char* name, const char** attributes) {
    // Pushed before the read methods run, so the parent is the entry below the top. The root has
    // none and gets an empty string, which matches no case.
    m_elementStack.emplace_back(name);
    ++m_nDepth;
    const std::string parent =
        m_elementStack.size() >= 2 ? m_elementStack[m_elementStack.size() - 2] : std::string();

    if (equals(name, "encoding"))
        readEncoding(attributes);
    // Whatever its own name, a child of parameters is read as a parameter; the same holds for
    // controls directly under a template.
    if (parent == "parameters")
        readParameter(attributes);
    // The type check also guarantees readResource a non-null type to store.
    if (parent == "resources" && resourceType(name))
        readResource(name, attributes);
    if (equals(name, "template"))
        readTemplate(attributes);
    if (parent == "template")
        readControl(name, attributes);
}

void XmlParser::endElement(const char* name) {
    if (equals(name, "parameters")) {
        // Stable, so records of equal style keep their order: numbered copies appended right
        // behind their base stay there, which the track loop in readControl relies on.
        std::stable_sort(m_parameters.begin(), m_parameters.end(), parameterStyleLess);
        // Until this point a newly read record has an m_nIndex of -1. The whole list is
        // renumbered, records from earlier parses included.
        for (std::size_t i = 0; i < m_parameters.size(); ++i)
            m_parameters[i].m_nIndex = static_cast<std::int32_t>(i);
    }
    // Controls read after the closing tag belong to the frame again.
    if (equals(name, "container"))
        m_nContainer = -1;
    if (m_nDepth != 0 && !m_elementStack.empty())
        m_elementStack.pop_back();
    --m_nDepth;
}

// Changes the record that later parameters are copied from. Parameters already read keep their
// settings, and the changed defaults stay in force for later parses.
void XmlParser::readEncoding(const char** attributes) {
    forEachAttribute(attributes, [this](const char* key, const char* value) {
        if (equals(key, "format") && equals(value, "UTF8"))
            m_defaultParameter.m_bUtf8 = 1;
        else if (equals(key, "locale"))
            copyRecordText(m_defaultParameter.locale, value);
    });
}

void XmlParser::readParameter(const char** attributes) {
    ParameterRecord r = m_defaultParameter;
    forEachAttribute(attributes, [&r](const char* key, const char* value) {
        if (equals(key, "min"))
            r.min = readFloat(value);
        else if (equals(key, "max"))
            r.max = readFloat(value);
        else if (equals(key, "default"))
            r.m_fValue = r.m_fDefault = readFloat(value);
        else if (equals(key, "step"))
            r.step = readFloat(value);
        else if (equals(key, "label"))
            copyRecordText(r.label, value);
        else if (equals(key, "name"))
            copyRecordText(r.name, value);
        else if (equals(key, "friendlyName"))
            copyRecordText(r.friendlyName, value);
        else if (equals(key, "size"))
            r.size = readInteger(value);
        else if (equals(key, "nTracks"))
            r.nTracks = readInteger(value);
        else if (equals(key, "style"))
            r.style = styleKeyword(value);
    });
    // Has to wait until the attributes are all read, since name may come after the others.
    if (r.friendlyName[0] == '\0')
        copyRecordText(r.friendlyName, recordText(r.name));
    insertParameter(r);

    // The numbered copies share every other field, friendly name and track count included.
    const std::string base(recordText(r.name));
    // With nTracks 3, "osc" yields osc, osc1 and osc2. The cap allows at most 127 copies but
    // leaves r.nTracks as written; a count of 1 or less makes none.
    const int tracks = std::min(r.nTracks, kMaxTracks);
    for (int i = 1; i < tracks; ++i) {
        copyRecordText(r.name, base + std::to_string(i));
        insertParameter(r);
    }
}

// A redefinition replaces the whole record at its old position, which also sets m_nIndex and
// m_nControl back to -1.
void XmlParser::insertParameter(const ParameterRecord& record) {
    const int at = findParameter(recordText(record.name));
    if (at >= 0)
        m_parameters[static_cast<std::size_t>(at)] = record;
    else
        m_parameters.push_back(record);
}

int XmlParser::findParameter(std::string_view name) const {
    name = asRecordName(name);
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
        if (recordText(m_parameters[i].name) == name)
            return static_cast<int>(i);
    return -1;
}

// Resource names are compared in full, unlike parameter names, which are cut to the record field.
int XmlParser::findResourceId(std::string_view name) const {
    for (const ResourceRecord& r : m_resources)
        if (r.name == name)
            return r.id;
    return -1;
}

void XmlParser::readResource(const char* element, const char** attributes) {
    ResourceRecord r;
    forEachAttribute(attributes, [&r](const char* key, const char* value) {
        if (equals(key, "name"))
            r.name = value;
        else if (equals(key, "path"))
            r.path = value;
        else if (equals(key, "id"))
            r.id = readInteger(value);
    });
    // The first definition of a name wins, its identifier included.
    for (const ResourceRecord& existing : m_resources)
        if (existing.name == r.name)
            return;
    // Without an id, or with a negative one, the third resource gets 1001 + 2 = 1003. An id text
    // without a number reads as 0 and stays 0.
    if (r.id < 0)
        r.id = kFirstResourceId + static_cast<int>(m_resources.size());
    r.m_strType = resourceType(element);
    m_resources.push_back(std::move(r));
}

void XmlParser::readTemplate(const char** attributes) {
    TemplateRecord r;
    forEachAttribute(attributes, [this, &r](const char* key, const char* value) {
        if (equals(key, "background")) {
            // Follows the last background attribute read, also when the template itself is a
            // redefinition; a template without the attribute leaves it unchanged.
            m_strBackground = value;
            r.background = value;
        } else if (equals(key, "name")) {
            r.name = value;
        }
    });
    // A known name keeps its m_nId and takes over the new background, which is empty when the
    // attribute is absent.
    for (TemplateRecord& existing : m_templates) {
        if (existing.name == r.name) {
            existing.name = r.name;
            existing.background = r.background;
            return;
        }
    }
    r.m_nId = kFirstTemplateId + static_cast<int>(m_templates.size());
    m_templates.push_back(std::move(r));
}

void XmlParser::readControl(const char* element, const char** attributes) {
    if (equals(element, "container")) {
        // The first container gets 1 and the last accepted one 63; after that 63 + 1 < 64 fails.
        if (m_nContainerCount + 1 < kMaxContainers) {
            m_nContainer = ++m_nContainerCount;
        } else {
            // Beyond the editor's table: its controls go to the frame instead.
            std::printf("\nWarning: Container beyond %d dropped!\n", kMaxContainers - 1);
            m_nContainer = -1;
        }
    }

    ControlRecord c;
    // For a container element this is the number just assigned, so its own record carries it too.
    c.m_nContainer = m_nContainer;
    // Taken before the list grows. It becomes the control's tag and the m_nControl of linked
    // parameters, and equals the record's position when the record is appended.
    const auto count = static_cast<std::int32_t>(m_controls.size());
    auto resource = [this](std::int32_t& field, const char* value) {
        // An empty value means no resource: the field keeps its value and no warning appears.
        if (*value == '\0')
            return;
        field = findResourceId(value);
        if (field < 0)
            std::printf("\nWarning: Resource \"%s\" not found!\n", value);
    };

    forEachAttribute(attributes, [&](const char* key, const char* value) {
        if (equals(key, "name")) {
            copyRecordText(c.name, value);
        } else if (equals(key, "style")) {
            copyRecordText(c.style, value);
        } else if (equals(key, "size")) {
            // Missing numbers keep their defaults: "10,20" sets the position and leaves width and
            // height at -1.
            readIntegerList(value, c.size, 4);
        } else if (equals(key, "fontsize")) {
            // Read as a list of one so that text without a number leaves -1 in place, where
            // readInteger would give 0.
            readIntegerList(value, &c.fontsize, 1);
        } else if (equals(key, "fgColor")) {
            copyRecordText(c.fgColor, value);
        } else if (equals(key, "bgColor")) {
            copyRecordText(c.bgColor, value);
        } else if (equals(key, "handle")) {
            resource(c.handle, value);
        } else if (equals(key, "background")) {
            resource(c.background, value);
        } else if (equals(key, "backgroundOver")) {
            resource(c.backgroundOver, value);
        } else if (equals(key, "handleOver")) {
            resource(c.handleOver, value);
        } else if (equals(key, "parameter")) {
            const int at = findParameter(value);
            if (at < 0) {
                std::printf("\nWarning: Parameter \"%s\" not found!\n", value);
                // Ends only this attribute's callback; the remaining attributes are still read.
                return;
            }
            c.parameter = m_parameters[static_cast<std::size_t>(at)].m_nIndex;
            // The record and its numbered copies behind it show this control.
            const std::size_t tracks = static_cast<std::size_t>(
                std::max(m_parameters[static_cast<std::size_t>(at)].nTracks, 1));
            // With at = 2 and nTracks = 3 the loop marks entries 2, 3 and 4; the minimum keeps it
            // inside the list.
            const std::size_t end =
                std::min(m_parameters.size(), static_cast<std::size_t>(at) + tracks);
            for (std::size_t i = static_cast<std::size_t>(at); i < end; ++i)
                m_parameters[i].m_nControl = count;
        } else if (equals(key, "group")) {
            if (*value == '\0')
                return;
            copyRecordText(c.group, value);
            const std::string_view group = recordText(c.group);
            // Counts the stored controls of the same group, so its first member gets 0 and its
            // third 2. The comparison uses the stored text, cut like theirs.
            c.m_nGroupIndex = static_cast<std::int32_t>(std::count_if(
                m_controls.begin(), m_controls.end(),
                [group](const ControlRecord& o) { return recordText(o.group) == group; }));
        } else if (equals(key, "ButtonText")) {
            copyRecordText(c.ButtonText, value);
        } else if (equals(key, "ToolTip")) {
            copyRecordText(c.ToolTip, value);
            // The box is measured only for a non-empty text; otherwise its width and height stay
            // 0.
            if (*value != '\0') {
                decodeToolTip(c);
                c.m_bHasToolTip = 1;
            }
        } else if (equals(key, "base")) {
            c.base = readFloat(value);
        } else if (equals(key, "drawMode")) {
            // Goes through the decimal reading, so "2.9" gives 2 and "1e1" gives 10.
            c.drawMode = readTruncated(value);
        } else if (equals(key, "alpha")) {
            c.alpha = readFloat(value);
        }
    });

    copyRecordText(c.m_szType, element);
    c.iControlTag = count;
    const std::string_view name = recordText(c.name);
    // A name already in the list replaces that record in place, so the other controls keep their
    // positions. Empty names compare equal too, so a control without a name replaces an earlier
    // one without a name.
    for (ControlRecord& existing : m_controls) {
        if (recordText(existing.name) == name) {
            existing = c;
            return;
        }
    }
    m_controls.push_back(c);
}
