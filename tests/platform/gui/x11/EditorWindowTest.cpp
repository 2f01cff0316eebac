// The product's editor in a real window: the built module, loaded and driven through its
// dispatcher as a Linux host drives it, opens inside a window of the test's own, and is looked at
// from the test's connection.

// gtest before Xlib, whose macros (None, Bool, Status) break its declarations.
#include <gtest/gtest.h>

#include "platform/gui/PngCodec.h"
#include "platform/gui/x11/X11Window.h"
#include "tests/platform/gui/x11/ThreadNames.h"
#include "tests/platform/gui/x11/X11TestDisplay.h"
#include "tests/support/VstModule.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace x11test;
using testing_support::HostedEffect;
using testing_support::VstModule;

namespace {

// The editor's window runs a repaint timer from open to close.
long runningTimers() {
    return threadsNamed(gui::x11::X11Window::kTimerName);
}

std::optional<Surface> backgroundBitmap() {
    std::ifstream in(BACKGROUND_PNG, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    return decodePng(bytes);
}

// The host's idle at 30 Hz, a few times.
void idle(const HostedEffect& fx) {
    for (int i = 0; i < 5; ++i) {
        fx.dispatch(effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
}

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        X11TEST_NEED_DISPLAY();
        x = std::make_unique<TestDisplay>();
        ASSERT_NE(x->get(), nullptr) << "cannot open the display";
    }
    void TearDown() override {
        if (x && parent) {
            gui::x11::XErrorTrap trap(x->get());
            XDestroyWindow(x->get(), parent);
        }
    }

    std::unique_ptr<TestDisplay> x;
    Window parent = 0;
};

TEST_F(EditorWindow, OpensAsAChildAtItsRectShowsTheBackgroundAndClosesWithoutTrace) {
    const VstModule module(PRODUCT_MODULE);
    Window child = 0;
    {
        HostedEffect fx(module);
        fx.dispatch(effOpen);
        ERect* rect = nullptr;
        ASSERT_EQ(fx.dispatch(effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        const int width = rect->right - rect->left;
        const int height = rect->bottom - rect->top;
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        // A little larger than asked, as some hosts make their windows.
        parent = x->makeParent(width + 20, height + 10);

        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(fx.dispatch(effEditOpen, 0, 0, handleOf(parent)), 1) << round;
            idle(fx);
            const std::vector<Window> children = x->children(parent);
            ASSERT_EQ(children.size(), 1u) << round;
            child = children[0];
            const auto attributes = x->attributes(child);
            ASSERT_TRUE(attributes);
            EXPECT_EQ(attributes->x, rect->left);
            EXPECT_EQ(attributes->y, rect->top);
            EXPECT_EQ(attributes->width, width);
            EXPECT_EQ(attributes->height, height);
            EXPECT_EQ(attributes->map_state, IsViewable);
            ERect* after = nullptr;
            fx.dispatch(effEditGetRect, 0, 0, &after);
            ASSERT_NE(after, nullptr);
            EXPECT_EQ(after->right - after->left, width) << "the rect changed on opening";
            EXPECT_EQ(after->bottom - after->top, height);
            // The background where no control lies, as the bitmap has it.
            const auto shot = x->capture(child, width, height);
            const auto background = backgroundBitmap();
            ASSERT_TRUE(shot);
            ASSERT_TRUE(background);
            EXPECT_EQ(shot->pixel(2, 2), background->pixel(2, 2));
            EXPECT_EQ(shot->pixel(width / 2, 8), background->pixel(width / 2, 8));
            EXPECT_EQ(runningTimers(), 1);
            if (round == 1)
                break; // left open: closing the effect must take the window down
            fx.dispatch(effEditClose);
            XSync(x->get(), False);
            EXPECT_TRUE(x->children(parent).empty());
            EXPECT_FALSE(x->attributes(child));
            EXPECT_EQ(runningTimers(), 0);
        }
    }
    XSync(x->get(), False);
    EXPECT_TRUE(x->children(parent).empty());
    EXPECT_FALSE(x->attributes(child));
    EXPECT_EQ(runningTimers(), 0);
}

} // namespace
