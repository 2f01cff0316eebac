#pragma once
// Fixtures for the view-half tests: a listener and an editor interface that write what they hear
// into one log, views that count their draws and instances, and a headless frame.
#include "GuiTestSupport.h"

#include "platform/gui/Control.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/EditorInterface.h"
#include "platform/gui/Frame.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace viewtest {

using Log = std::vector<std::string>;

// The listener's and the frame editor's view of gestures, in order.
class RecordingListener : public CControlListener {
public:
    explicit RecordingListener(Log& log) : log_(log) {}
    void valueChanged(CControl* control) override {
        std::ostringstream s;
        s << "changed " << control->getTag();
        log_.push_back(s.str());
        values.push_back(control->getValue());
    }
    void controlBeginEdit(CControl* control) override {
        log_.push_back("listener-begin " + std::to_string(control->getTag()));
    }
    void controlEndEdit(CControl* control) override {
        log_.push_back("listener-end " + std::to_string(control->getTag()));
    }
    std::vector<float> values;

private:
    Log& log_;
};

class RecordingEditor : public VSTGUI::VSTGUIEditorInterface {
public:
    explicit RecordingEditor(Log& log, long knobMode = kLinearMode)
        : knobMode_(knobMode), log_(log) {}
    long getKnobMode() const override { return knobMode_; }
    void setKnobMode(long mode) { knobMode_ = mode; }
    void beginEdit(long index) override { log_.push_back("begin " + std::to_string(index)); }
    void endEdit(long index) override { log_.push_back("end " + std::to_string(index)); }

private:
    long knobMode_;
    Log& log_;
};

// A view that fills itself with one colour and counts its draws and its live instances.
class SolidView : public CView {
public:
    SolidView(const CRect& size, CColor colour) : CView(size), colour_(colour) { ++alive; }
    ~SolidView() override { --alive; }
    void draw(CDrawContext* context) override {
        context->setFillColor(colour_);
        context->fillRect(size_);
        ++draws;
        setDirty(false);
    }
    int draws = 0;
    static inline int alive = 0;

private:
    CColor colour_;
};

// A view that records the mouse events it gets and answers as told.
class MouseView : public SolidView {
public:
    MouseView(const CRect& size, Log& log, std::string name,
              CMouseEventResult downAnswer = kMouseEventHandled)
        : SolidView(size, kGreyCColor), log_(log), name_(std::move(name)), answer_(downAnswer) {}
    CMouseEventResult onMouseDown(CPoint& where, const long& /*buttons*/) override {
        record("down", where);
        return answer_;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const long& /*buttons*/) override {
        record("moved", where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const long& /*buttons*/) override {
        record("up", where);
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint& where, float /*distance*/, const long& /*buttons*/) override {
        record("wheel", where);
        return true;
    }
    long onCommand(const CCommand& command) override {
        log_.push_back(name_ + " command " + std::to_string(command.id()));
        return command.id() == commandId ? 0 : 1;
    }
    long commandId = -1;

private:
    void record(const char* what, const CPoint& where) {
        log_.push_back(name_ + " " + what + " " + std::to_string(where.x) + "," +
                       std::to_string(where.y));
    }
    Log& log_;
    std::string name_;
    CMouseEventResult answer_;
};

// A bitmap of one colour.
inline CBitmap* solidBitmap(CCoord w, CCoord h, CColor colour) {
    return new CBitmap(Surface(w, h, colour));
}

// The events of the log from the first one starting with prefix, or all.
inline Log without(const Log& log, const std::string& prefix) {
    Log out;
    for (const auto& e : log)
        if (e.rfind(prefix, 0) != 0)
            out.push_back(e);
    return out;
}

} // namespace viewtest
