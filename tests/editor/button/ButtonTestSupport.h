#pragma once
// A headless frame with an editor interface and a listener that log what reaches them, views that
// log the commands offered to them, clicks through the frame's mouse entry points, and looks at
// what the frame drew.
#include "platform/gui/Control.h"
#include "platform/gui/EditorInterface.h"
#include "platform/gui/Frame.h"
#include "platform/gui/NativeButton.h"
#include "platform/gui/PngCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace buttontest {

using Log = std::vector<std::string>;

class LoggingEditor : public VSTGUI::VSTGUIEditorInterface {
public:
    explicit LoggingEditor(Log& log) : log_(log) {}
    void beginEdit(long index) override { log_.push_back("host-begin " + std::to_string(index)); }
    void endEdit(long index) override { log_.push_back("host-end " + std::to_string(index)); }

private:
    Log& log_;
};

class LoggingListener : public CControlListener {
public:
    explicit LoggingListener(Log& log) : log_(log) {}
    void valueChanged(CControl* control) override {
        log_.push_back("changed " + std::to_string(control->getTag()));
        values.push_back(control->getValue());
    }
    void controlBeginEdit(CControl* control) override {
        log_.push_back("begin " + std::to_string(control->getTag()));
    }
    void controlEndEdit(CControl* control) override {
        log_.push_back("end " + std::to_string(control->getTag()));
    }
    std::vector<float> values;

private:
    Log& log_;
};

// Logs every command offered to it; answers 0 for its own id.
class CommandView : public CView {
public:
    CommandView(const CRect& size, Log& log, std::string name, long ownId = -1)
        : CView(size), log_(log), name_(std::move(name)), ownId_(ownId) {}
    long onCommand(const CCommand& command) override {
        log_.push_back(name_ + " " + std::to_string(command.id()) + ":" +
                       std::to_string(command.code()));
        return command.id() == ownId_ ? 0 : 1;
    }

private:
    Log& log_;
    std::string name_;
    long ownId_;
};

struct Rig {
    // A dark background without ink, so any ink on it was drawn by a button.
    explicit Rig(CCoord w = 200, CCoord h = 120)
        : frame(new CFrame(CRect(0, 0, w, h), nullptr, &editor)) {
        frame->setBackgroundColor(CColor{60, 70, 90, 255});
    }
    ~Rig() { delete frame; }
    Rig(const Rig&) = delete;

    Log log;
    LoggingEditor editor{log};
    LoggingListener listener{log};
    CFrame* frame;
};

inline CPoint centre(const CRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A press and release of the left button at where.
inline void click(CFrame& frame, CPoint where) {
    frame.onMouseDown(CPoint(where), kLButton);
    frame.onMouseUp(CPoint(where), kLButton);
}

inline int countPixels(const Surface& s, const CRect& r, CColor c) {
    int n = 0;
    for (CCoord y = r.top; y < r.bottom; ++y)
        for (CCoord x = r.left; x < r.right; ++x)
            n += s.pixel(x, y) == c ? 1 : 0;
    return n;
}

// Ink on the dark theme's faces: light text, the amber check marks and dots.
inline int countInk(const Surface& s, const CRect& r) {
    int n = 0;
    for (CCoord y = r.top; y < r.bottom; ++y)
        for (CCoord x = r.left; x < r.right; ++x) {
            const CColor c = s.pixel(x, y);
            n += std::max({c.red, c.green, c.blue}) > 180 ? 1 : 0;
        }
    return n;
}

inline void savePng(const Surface& s, const std::string& name) {
    EXPECT_TRUE(writePngFile(s, std::string(TEST_OUTPUT_DIR) + "/" + name + ".png")) << name;
}

// Sets the common-controls answer for the scope of one test.
class VersionOverride {
public:
    explicit VersionOverride(gui::CommonControlsVersionQuery query)
        : previous_(gui::setCommonControlsVersionQuery(query)) {}
    ~VersionOverride() { gui::setCommonControlsVersionQuery(previous_); }
    VersionOverride(const VersionOverride&) = delete;

private:
    gui::CommonControlsVersionQuery previous_;
};

} // namespace buttontest
