/*
 * Parses the layout description, copies its records into plain controls, and derives the
 * decoration positions and bitmap sizes from them. Problems it detects are thrown as
 * std::runtime_error, and the first one ends the read, so a caller gets a complete layout or none.
 */
#include "Layout.h"

#include "uidesc/RecordText.h"
#include "uidesc/XmlParser.h"

#include <fstream>
#include <stdexcept>
#include <strings.h>

namespace bitmaps {

namespace {

Rect rectOf(const ControlRecord& c) {
    return {c.size[0], c.size[1], c.size[2], c.size[3]};
}

// The first match wins if a name occurs twice. The pointer refers into controls, so the vector
// must not change while it is used.
const ControlRecord* find(const std::vector<ControlRecord>& controls, const char* name) {
    // Control names compare without regard to case, as the editor finds them.
    for (const ControlRecord& c : controls)
        if (strcasecmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

// Only width and height are compared and returned; x and y stay 0. A 48 by 48 control followed by
// a 48 by 50 one throws.
Rect sharedSize(const std::vector<ControlRecord>& controls,
                std::initializer_list<const char*> names) {
    Rect size;
    bool first = true;
    for (const char* name : names) {
        const ControlRecord* c = find(controls, name);
        if (!c)
            throw std::runtime_error(std::string("the layout has no control named ") + name);
        const Rect r = rectOf(*c);
        if (r.w <= 0 || r.h <= 0)
            throw std::runtime_error(std::string(name) + " needs an explicit width and height");
        if (!first && (r.w != size.w || r.h != size.h))
            throw std::runtime_error(std::string(name) + " must have the size of the others "
                                                         "sharing its bitmap");
        size = {0, 0, r.w, r.h};
        first = false;
    }
    return size;
}

} // namespace

Layout readLayout(const std::string& uiXmlPath) {
    std::ifstream in(uiXmlPath, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + uiXmlPath);
    XmlParser reader;
    try {
        reader.parse(in);
    } catch (const XmlParseError& e) {
        // Rethrown with the path in front, so the message tells which file failed to parse.
        throw std::runtime_error(uiXmlPath + ": " + e.what());
    }
    // The count is known only after parsing, and the array must have that size before getControls
    // fills it.
    std::vector<ControlRecord> controls(static_cast<std::size_t>(reader.getNumControls()));
    reader.getControls(controls.data(), reader.getNumControls());

    Layout layout;
    for (const ControlRecord& c : controls)
        layout.controls.push_back({std::string(recordText(c.name)),
                                   std::string(recordText(c.m_szType)),
                                   std::string(recordText(c.ButtonText)), rectOf(c)});
    for (const DecorationRow& row : kDecorations) {
        const ControlRecord* c = find(controls, row.control);
        if (!c)
            throw std::runtime_error(std::string("the layout has no control named ") + row.control);
        // The row keeps the table's spelling of the name, even where the layout's differs in case,
        // so later exact comparisons with the table still match.
        layout.decorations.push_back({row, rectOf(*c)});
    }
    layout.knob = sharedSize(controls, {"ThresholdKnob", "SensitivityKnob"});
    layout.trace = sharedSize(controls, {"UserInput", "UserOutput"});
    layout.meter = sharedSize(controls, {"EfficiencyVuMeter"});
    for (const Control& control : layout.controls) {
        const Rect& r = control.rect;
        // Controls without a positive size skip this check. Touching the border is allowed: x =
        // 400 with width 80 ends at 480 and passes, while y = 39 reaches into the header and
        // throws.
        if (r.w > 0 && r.h > 0 &&
            (r.x < 0 || r.y < kHeaderHeight || r.right() > kBackgroundWidth ||
             r.bottom() > kBackgroundHeight))
            throw std::runtime_error(control.name + " lies outside the panel below the header");
    }
    return layout;
}

} // namespace bitmaps
