// The editor opened in a real X11 window (Xvfb in CI) and driven as a user drives it: button,
// motion and key events that the server delivers to the editor's own window, read at the
// editor's idle, and keys that the host passes on through effEditKeyDown. A host that records
// its callbacks sees what the user did.

// gtest and our headers before Xlib, whose macros (None, Bool, Status) break their declarations.
#include <gtest/gtest.h>

#include "editor/controls/NumberEdit.h"
#include "platform/gui/Frame.h"
#include "platform/gui/KeyCodes.h"
#include "plugin/product/WKSorvaneOpcodes.h"
#include "plugin/product/WKSorvanePlugIn.h"
#include "tests/editor/AllTypesEffect.h"
#include "tests/editor/RecordingHost.h"
#include "tests/platform/gui/x11/X11TestDisplay.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace recording_host;

std::vector<HostCall> oneEdit(VstInt32 p) {
    return {{audioMasterBeginEdit, p}, {audioMasterAutomate, p}, {audioMasterEndEdit, p}};
}

bool ended(VstInt32 p) {
    for (const HostCall& c : g_calls)
        if (c.opcode == audioMasterEndEdit && c.index == p)
            return true;
    return false;
}

// The host's side: its own connection, the parent window it opens the editor in, and the user's
// input sent to the editor's window through the server.
class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        X11TEST_NEED_DISPLAY();
        server.emplace();
        display = server->get();
        ASSERT_NE(display, nullptr) << "cannot open the display";
        g_calls.clear();
    }
    void TearDown() override {
        if (editor)
            editor->close();
        fx.reset();
        if (parent)
            XDestroyWindow(display, parent);
    }

    // Opens the effect's editor in a mapped top-level window of its size, as a host does.
    void open() {
        auto* toOpen = dynamic_cast<CEditorBasis*>(fx->getEditor());
        ASSERT_NE(toOpen, nullptr);
        ERect* r = nullptr;
        ASSERT_TRUE(toOpen->getRect(&r) && r);
        parent = server->makeParent(r->right - r->left, r->bottom - r->top);
        ASSERT_TRUE(toOpen->open(x11test::handleOf(parent)));
        editor = toOpen;
        IPlatformWindow* window = editor->getFrame()->getPlatformWindow();
        ASSERT_NE(window, nullptr);
        child = x11test::windowOf(window->nativeHandle());
        ASSERT_NE(child, 0u) << "the editor did not get an X11 window";
        pump();
        takeCalls();
    }

    bool pump(const std::function<bool()>& done = {}) {
        return x11test::pumpUntil([this] { editor->idle(); }, done);
    }

    void send(XEvent event, long mask) {
        event.xany.window = child;
        event.xany.display = display;
        XSendEvent(display, child, False, mask, &event);
        XSync(display, False);
    }
    void button(int type, CPoint at, unsigned int state) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.root = XDefaultRootWindow(display);
        e.xbutton.time = time += 500; // never a double click
        e.xbutton.x = at.x;
        e.xbutton.y = at.y;
        e.xbutton.state = state;
        e.xbutton.button = Button1;
        e.xbutton.same_screen = True;
        send(e, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
    }
    void motion(CPoint at) {
        XEvent e{};
        e.xmotion.type = MotionNotify;
        e.xmotion.root = XDefaultRootWindow(display);
        e.xmotion.time = time += 10;
        e.xmotion.x = at.x;
        e.xmotion.y = at.y;
        e.xmotion.state = Button1Mask;
        e.xmotion.same_screen = True;
        send(e, PointerMotionMask);
    }
    CPoint centreOf(const char* name) const {
        const CRect r = editor->findControl(name)->getViewSize();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Pressed at the control's centre, up by `pixels` in four moves, released.
    void drag(const char* name, int pixels) {
        const CPoint c = centreOf(name);
        button(ButtonPress, c, 0);
        for (int step = 1; step <= 4; ++step)
            motion({c.x, c.y - pixels * step / 4});
        button(ButtonRelease, {c.x, c.y - pixels}, Button1Mask);
    }
    void click(const char* name) {
        button(ButtonPress, centreOf(name), 0);
        button(ButtonRelease, centreOf(name), Button1Mask);
    }
    void key(KeySym symbol) {
        XEvent e{};
        e.xkey.type = KeyPress;
        e.xkey.root = XDefaultRootWindow(display);
        e.xkey.time = time += 10;
        e.xkey.keycode = XKeysymToKeycode(display, symbol);
        e.xkey.same_screen = True;
        send(e, KeyPressMask);
        e.xkey.type = KeyRelease;
        send(e, KeyReleaseMask);
    }

    // What the host holds of the effect: its dispatcher.
    AEffect* aeffect() const { return fx->getAeffect(); }

    std::optional<x11test::TestDisplay> server;
    Display* display = nullptr;
    Window parent = 0;
    Window child = 0;
    Time time = 1000;
    std::unique_ptr<CPluginBasis> fx;
    CEditorBasis* editor = nullptr; // the effect's
};

} // namespace

TEST_F(EditorWindow, AKnobDragInTheProductsWindowIsOneHostEdit) {
    fx = std::make_unique<WKSorvanePlugIn>(recordingHost);
    ASSERT_TRUE(fx->initialize());
    ASSERT_NO_FATAL_FAILURE(open());
    const float before = fx->getParameter(kThreshold);
    drag("ThresholdKnob", 40); // the product's knobs are linear: upwards turns up
    ASSERT_TRUE(pump([] { return ended(kThreshold); })) << "the drag never ended";
    EXPECT_EQ(takeCalls(), oneEdit(kThreshold));
    EXPECT_GT(fx->getParameter(kThreshold), before);
    EXPECT_FLOAT_EQ(editor->findControl("ThresholdKnob")->getValue(), fx->getParameter(kThreshold));
}

TEST_F(EditorWindow, EveryKindOfKnobFollowsADragInTheKnobModeTheHostSet) {
    fx = std::make_unique<alltypes::Effect>(alltypes::Options{.host = recordingHost});
    ASSERT_TRUE(fx->initialize());
    // Set by the host, also for every later frame.
    aeffect()->dispatcher(aeffect(), effSetEditKnobMode, 0, kLinearMode, nullptr, 0.0f);
    ASSERT_NO_FATAL_FAILURE(open());
    struct Case {
        const char* knob;
        int entry;
    };
    const Case cases[] = {
        {"Dial", alltypes::kGain},
        {"LogKnob", alltypes::kFreq},
        {"Anim", alltypes::kGain},
        {"AnimLog", alltypes::kFreq},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob);
        const float before = fx->getParameter(c.entry);
        drag(c.knob, 24);
        ASSERT_TRUE(pump([&] { return ended(c.entry); })) << "the drag never ended";
        EXPECT_EQ(takeCalls(), oneEdit(c.entry));
        EXPECT_GT(fx->getParameter(c.entry), before);
        EXPECT_FLOAT_EQ(editor->findControl(c.knob)->getValue(), fx->getParameter(c.entry));
    }
}

TEST_F(EditorWindow, TheNumberFieldTakesKeysFromItsWindowAndFromTheHost) {
    fx = std::make_unique<alltypes::Effect>(alltypes::Options{.host = recordingHost});
    ASSERT_TRUE(fx->initialize());
    ASSERT_NO_FATAL_FAILURE(open());
    auto* field = dynamic_cast<CNumberEdit*>(editor->findControl("Edit"));
    ASSERT_NE(field, nullptr);

    // The virtual key or the character of each key, as the host's dispatcher gets them.
    struct Key {
        KeySym symbol;
        VstInt32 character;
        unsigned char virt;
    };
    const Key backspace{XK_BackSpace, 0, gui::vkey::kBack};
    auto digit = [](char d) { return Key{static_cast<KeySym>(XK_0 + (d - '0')), d, 0}; };
    const Key enter{XK_Return, 0, gui::vkey::kReturn};
    struct Case {
        const char* path;
        const char* typed;
        float gain;
        std::function<void(const Key&)> press;
    };
    const Case cases[] = {
        {"the window's key events", "42", 42.0f, [&](const Key& k) { key(k.symbol); }},
        {"the host's effEditKeyDown", "7", 7.0f,
         [&](const Key& k) {
             EXPECT_EQ(aeffect()->dispatcher(aeffect(), effEditKeyDown, k.character, k.virt,
                                             nullptr, 0.0f),
                       1)
                 << "the focused field used the key";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A click in the window focuses the field and starts entry from what it shows.
        click("Edit");
        ASSERT_TRUE(pump([&] { return field->isEditing(); })) << "the click never focused it";
        std::vector<Key> keys(field->getTypedText().size(), backspace);
        for (const char* p = c.typed; *p; ++p)
            keys.push_back(digit(*p));
        keys.push_back(enter);
        for (const Key& k : keys)
            c.press(k);
        ASSERT_TRUE(pump([&] { return !field->isEditing(); })) << "Enter never committed";
        EXPECT_EQ(takeCalls(), oneEdit(alltypes::kGain));
        EXPECT_FLOAT_EQ(fx->getOpcodes()->getValue(alltypes::kGain), c.gain);
        EXPECT_FLOAT_EQ(field->getRealValue(), c.gain);
    }
}
