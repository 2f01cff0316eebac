#pragma once
// A headless frame with a recording editor interface and listener, for the program's controls.
#include "platform/gui/ViewsTestSupport.h"

#include "platform/gui/Frame.h"
#include "platform/gui/PngCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace ctltest {

using viewtest::Log;

struct FrameRig {
    explicit FrameRig(long knobMode = kLinearMode, CRect size = CRect(0, 0, 100, 100))
        : editor(log, knobMode), listener(log), frame(new CFrame(size, nullptr, &editor)) {}
    ~FrameRig() { delete frame; }
    FrameRig(const FrameRig&) = delete;

    // Press, moves, release, as a host window sends them.
    void drag(std::initializer_list<CPoint> points, long buttons = kLButton) {
        auto it = points.begin();
        frame->onMouseDown(CPoint(*it), buttons);
        for (++it; it != points.end(); ++it)
            frame->onMouseMoved(CPoint(*it), buttons);
        frame->onMouseUp(CPoint(*(points.end() - 1)), 0);
    }
    void click(CPoint where, long buttons = kLButton) {
        frame->onMouseDown(CPoint(where), buttons);
        frame->onMouseUp(CPoint(where), 0);
    }
    // One gesture on tag: begin (listener, then the frame's editor), changes, end (the editor,
    // then the listener), and nothing else.
    void expectOneEdit(long tag, std::size_t changes) const {
        const std::string t = std::to_string(tag);
        Log expected{"listener-begin " + t, "begin " + t};
        for (std::size_t i = 0; i < changes; ++i)
            expected.push_back("changed " + t);
        expected.push_back("end " + t);
        expected.push_back("listener-end " + t);
        EXPECT_EQ(log, expected);
    }
    // Writes what the frame shows into the build directory, for a look by eye.
    void writePng(const std::string& name) {
        frame->draw();
        writePngFile(frame->getSurface(), std::string(TEST_OUTPUT_DIR) + "/" + name + ".png");
    }

    Log log;
    viewtest::RecordingEditor editor;
    viewtest::RecordingListener listener;
    CFrame* frame;
};

} // namespace ctltest
