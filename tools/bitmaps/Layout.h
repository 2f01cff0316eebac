#pragma once
// Where the background's decorations go. Their positions come from the controls of the editor's
// layout (resources/ui.xml), read with the module's own description reader, so the drawn
// captions, dials and bezels follow the controls wherever the layout moves them.
#include <string>
#include <vector>

namespace bitmaps {

inline constexpr int kBackgroundWidth = 480;
inline constexpr int kBackgroundHeight = 300;
inline constexpr int kHeaderHeight = 40;
inline constexpr int kKnobFrames = 61;
inline constexpr double kKnobFirstAngle = -135.0;
inline constexpr double kKnobLastAngle = 135.0;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    double centreX() const { return x + w / 2.0; }
    double centreY() const { return y + h / 2.0; }
    bool overlaps(const Rect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
};

enum class Decoration {
    TracePanel, // recessed bezel around a trace, caption above it
    KnobDial,   // engraved scale around a knob, caption under it
    ValueBezel, // inset frame around a value display
    MeterPanel, // housing around the meter, caption above it
};

// The one table of what the background draws for which control of the layout.
struct DecorationRow {
    const char* control;
    Decoration kind;
    const char* caption;
    const char* note; // small text at the far end of the caption line, or null
};

// "×2" in UTF-8: the editor shows the removed signal doubled.
inline constexpr char kDoubled[] = "\xC3\x97"
                                   "2";

inline constexpr DecorationRow kDecorations[] = {
    {"UserInput", Decoration::TracePanel, "REMOVED", kDoubled},
    {"UserOutput", Decoration::TracePanel, "OUTPUT", nullptr},
    {"ThresholdKnob", Decoration::KnobDial, "THRESHOLD", nullptr},
    {"ThresholdDisplay", Decoration::ValueBezel, nullptr, nullptr},
    {"SensitivityKnob", Decoration::KnobDial, "SENSITIVITY", nullptr},
    {"SensitivityDisplay", Decoration::ValueBezel, nullptr, nullptr},
    {"EfficiencyVuMeter", Decoration::MeterPanel, "EFFICIENCY", nullptr},
};

struct Placed {
    DecorationRow row;
    Rect rect;
};

struct Control {
    std::string name;
    std::string type;
    std::string buttonText;
    Rect rect;
};

struct Layout {
    std::vector<Placed> decorations;
    // Every control of the layout: the captions must stay clear of them.
    std::vector<Control> controls;
    // Bitmap sizes, taken from the controls that show them.
    Rect knob;  // one frame
    Rect trace; // both traces share the bitmap
    Rect meter; // on and off alike
};

// Throws std::runtime_error naming the problem: an unreadable file, a control of the table that
// the layout lacks, or controls sharing a bitmap with different sizes.
Layout readLayout(const std::string& uiXmlPath);

} // namespace bitmaps
