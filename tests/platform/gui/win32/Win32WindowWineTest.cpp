// The Win32 window backend and the native buttons in real windows, under Wine (or Windows): a
// frame in a parent window, its child window's place and pixels, input posted as the window
// system would deliver it, and a "BUTTON" check box clicked through to its control. Plain checks,
// since there is no test framework for this target; the exit status tells the result.
#include "editor/controls/VstWButton.h"
#include "platform/MessageBox.h"
#include "platform/gui/Command.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/Frame.h"
#include "platform/gui/KeyCodes.h"
#include "platform/gui/NativeButton.h"
#include "platform/gui/nativebutton/Win32Tooltip.h"
#include "platform/gui/win32/Win32Window.h"

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Failed checks of the whole run. Test functions return nothing, so main compares this count
// before and after each one.
int g_failed = 0;

// Reports a failure and goes on. The code after a failed CHECK still runs, which is why the tests
// look whether a list or pointer is empty before they use it.
void check(bool ok, const char* what, int line) {
    if (ok)
        return;
    ++g_failed;
    std::printf("FAILED (line %d): %s\n", line, what);
}
// The preprocessor splits arguments at commas that stand outside round brackets, even within
// braces, so a condition with a list such as {1.0f, 0.0f} needs a second pair of brackets around
// it.
#define CHECK(condition) check((condition), #condition, __LINE__)

// Delivers everything posted so far, as a host's loop would.
void pump() {
    MSG message;
    // PeekMessageW returns at once when the queue is empty, where GetMessageW would wait for ever.
    // TranslateMessage posts its WM_CHAR to the same queue, so this loop still delivers it.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Packs a point as mouse messages carry it, x in the low word and y in the high one. The casts to
// 16 bits keep a negative number within its half: (250, -3) becomes 0xFFFD00FA, while a plain -5
// for x would set every bit of the high word as well.
LPARAM pointParam(int x, int y) {
    return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                               static_cast<uint16_t>(x));
}

// The wParam of a WM_COMMAND: the control's id in the low word, the notice in the high one. Id 7
// with BN_SETFOCUS, which is 6, gives 0x00060007.
WPARAM command(uint16_t id, uint16_t code) {
    return static_cast<WPARAM>(id) | (static_cast<WPARAM>(code) << 16);
}

// Three different channels, so that red and blue exchanged on the way to the window would show in
// GetPixel.
constexpr CColor kViewColour{200, 40, 90, 255};

// Fills itself and writes down what reaches it.
class RecordingView : public CView {
public:
    explicit RecordingView(const CRect& size) : CView(size) {}
    void draw(CDrawContext* context) override {
        context->setFillColor(colour);
        context->fillRect(size_);
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override {
        downs.push_back({where, buttons});
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override {
        moves.push_back({where, buttons});
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override {
        ups.push_back({where, buttons});
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint& where, float distance, const long& buttons) override {
        wheels.push_back({where, buttons, distance});
        return true;
    }
    long onKeyDown(VstKeyCode& key) override {
        keys.push_back(key);
        return 1;
    }
    long onCommand(const CCommand& c) override {
        commands.push_back(c);
        return 1; // passes it on to the controls after us
    }

    // Serves for presses, moves and releases alike. The point is copied, since the handlers get
    // only a reference to it.
    struct Press {
        CPoint where;
        long buttons;
    };
    struct Wheel {
        CPoint where;
        long buttons;
        float distance;
    };
    CColor colour = kViewColour;
    std::vector<Press> downs;
    std::vector<Press> moves;
    std::vector<Press> ups;
    std::vector<Wheel> wheels;
    std::vector<VstKeyCode> keys;
    std::vector<CCommand> commands;
};

// Keeps one entry for each notice, so the length of values also tells whether a step notified at
// all.
class Listener : public CControlListener {
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    std::vector<float> values;
};

LRESULT CALLBACK parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND makeParent(int width, int height) {
    // A window class can be registered only once under its name, so the static keeps the first
    // result for all later parents. If that failed, every call answers null.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &parentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"WineTestParent";
        return RegisterClassExW(&wc) != 0;
    }();
    if (!registered)
        return nullptr;
    // The size given is that of the whole window, so 50 and 80 are added for borders and caption
    // to leave a client area that holds the frame. WS_CLIPCHILDREN keeps the parent from painting
    // over the child.
    HWND parent = CreateWindowExW(
        0, L"WineTestParent", L"parent", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
        width + 50, height + 80, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    pump();
    return parent;
}

// The frame's own window inside the parent, or null when the frame is headless.
HWND childOf(CFrame& frame) {
    return static_cast<HWND>(frame.getPlatformWindow()->nativeHandle());
}

// Asks the system for the class by name instead of asking the backend, so it shows whether the
// class was really registered or removed.
bool frameClassRegistered() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    return GetClassInfoExW(GetModuleHandleW(nullptr), L"SorvaneFrameWindow", &wc) != FALSE;
}

void childWindowGeometryAndPixels() {
    HWND parent = makeParent(200, 100);
    CHECK(parent != nullptr);
    auto frame = std::make_unique<CFrame>(CRect(0, 0, 200, 100), parent, nullptr);
    HWND child = childOf(*frame);
    CHECK(child != nullptr);
    CHECK(GetParent(child) == parent);
    CHECK((GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) != 0);
    // Windows sends double-click messages only to windows whose class has this style. Without it
    // the WM_LBUTTONDBLCLK tested further down would not come from real clicks.
    CHECK((GetClassLongPtrW(child, GCL_STYLE) & CS_DBLCLKS) != 0);
    RECT outer;
    GetWindowRect(child, &outer);
    CHECK(outer.right - outer.left == 200 && outer.bottom - outer.top == 100);
    POINT origin{0, 0};
    // GetWindowRect answers in screen coordinates, so the parent's client origin is converted
    // before the two are compared.
    ClientToScreen(parent, &origin);
    CHECK(outer.left == origin.x && outer.top == origin.y);

    auto* view = new RecordingView(CRect(0, 0, 200, 100));
    frame->addView(view);
    // The idle gives the frame its turn to draw, and the pump delivers whatever paint messages are
    // waiting. The pixels are read only after both.
    frame->idle();
    pump();
    HDC dc = GetDC(child);
    CHECK(GetPixel(dc, 10, 10) == RGB(200, 40, 90));
    // The last pixel of a 200 x 100 area, so a picture one row or column short would fail.
    CHECK(GetPixel(dc, 199, 99) == RGB(200, 40, 90));
    // A change reaches the window with the next idle.
    view->colour = {10, 220, 30, 255};
    view->setDirty(true);
    frame->idle();
    pump();
    CHECK(GetPixel(dc, 100, 50) == RGB(10, 220, 30));
    // Given back while the child still exists, since the frame's reset below destroys the window.
    ReleaseDC(child, dc);

    frame->setSize(120, 70);
    RECT client;
    GetClientRect(child, &client);
    CHECK(client.right == 120 && client.bottom == 70);

    CHECK(frameClassRegistered());
    // The frame goes while the parent still stands, so the child's end must be the frame's work
    // and not a result of destroying the parent.
    frame.reset();
    CHECK(!IsWindow(child));
    // The last window took the class with it.
    CHECK(!frameClassRegistered());
    DestroyWindow(parent);
}

void mouseMessagesReachTheView() {
    HWND parent = makeParent(200, 100);
    CFrame frame(CRect(0, 0, 200, 100), parent, nullptr);
    auto* view = new RecordingView(CRect(0, 0, 200, 100));
    frame.addView(view);
    HWND child = childOf(frame);

    // Posted and not sent, so the message takes the way through the queue that real input takes.
    // The wParam carries the buttons and modifier keys held at that moment.
    PostMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, pointParam(30, 20));
    pump();
    CHECK(view->downs.size() == 1);
    if (!view->downs.empty()) {
        CHECK(view->downs[0].where == CPoint(30, 20));
        CHECK(view->downs[0].buttons == (kLButton | kShift));
    }
    // The press holds the pointer until the release, and the drag goes on outside.
    CHECK(GetCapture() == child);
    PostMessageW(child, WM_MOUSEMOVE, MK_LBUTTON, pointParam(250, -3));
    pump();
    // Only the last move is looked at, since the system may post mouse moves of its own.
    CHECK(!view->moves.empty() && view->moves.back().where == CPoint(250, -3) &&
          view->moves.back().buttons == kLButton);
    PostMessageW(child, WM_LBUTTONUP, MK_SHIFT, pointParam(-5, 130));
    pump();
    CHECK(GetCapture() == nullptr);
    CHECK(view->ups.size() == 1);
    if (!view->ups.empty()) {
        CHECK(view->ups[0].where == CPoint(-5, 130)); // outside, signed
        // The message named only Shift as held, because the button is already up. That it was the
        // left one has to come from the kind of message.
        CHECK(view->ups[0].buttons == (kLButton | kShift));
    }

    struct Case {
        UINT message;
        WPARAM keys;
        long expected;
    };
    const Case cases[] = {
        {WM_LBUTTONDBLCLK, MK_LBUTTON, kLButton | kDoubleClick},
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, kRButton | kControl},
        {WM_MBUTTONDOWN, MK_MBUTTON, kMButton},
    };
    for (const Case& c : cases) {
        // Emptied so that each case counts its own press only.
        view->downs.clear();
        PostMessageW(child, c.message, c.keys, pointParam(5, 6));
        PostMessageW(child, WM_LBUTTONUP, 0, pointParam(5, 6));
        pump();
        CHECK(view->downs.size() == 1 && view->downs[0].buttons == c.expected);
    }

    // The wheel's position comes in screen coordinates.
    POINT p{40, 50};
    ClientToScreen(child, &p);
    // The high word holds the turn in units of 120 for each notch, so 240 must arrive as a
    // distance of 2.0. The low word holds the modifier keys.
    PostMessageW(child, WM_MOUSEWHEEL, static_cast<WPARAM>(MK_CONTROL) | (WPARAM{240} << 16),
                 pointParam(p.x, p.y));
    pump();
    CHECK(view->wheels.size() == 1);
    if (!view->wheels.empty()) {
        CHECK(view->wheels[0].where == CPoint(40, 50));
        CHECK(view->wheels[0].distance == 2.0f);
        CHECK(view->wheels[0].buttons == kControl);
    }
    // The parent takes the child window with it, while the frame lives to the end of the function
    // and is then closed without a window. parentDestroyedBeforeTheFrame checks that order by
    // itself.
    DestroyWindow(parent);
}

void keysReachTheFocusView() {
    HWND parent = makeParent(200, 100);
    CFrame frame(CRect(0, 0, 200, 100), parent, nullptr);
    auto* view = new RecordingView(CRect(0, 0, 200, 100));
    frame.addView(view);
    // Keys go to the focus view, so it has to be set before the first one is posted.
    frame.setFocusView(view);
    HWND child = childOf(frame);

    // One key at a time, as the keyboard delivers them: the loop's TranslateMessage makes the
    // WM_CHAR of each key, as in a host.
    const auto press = [child](UINT message, WPARAM wParam, LPARAM lParam) {
        PostMessageW(child, message, wParam, lParam);
        pump();
    };
    // The lParam's low word is the repeat count, here one press.
    press(WM_KEYDOWN, VK_LEFT, 1);
    press(WM_KEYDOWN, 'X', 1);
    // Space is a virtual key with its character: one notice, not two.
    press(WM_KEYDOWN, VK_SPACE, 1);
    // The keypad's Enter is Return with the extended bit.
    press(WM_KEYDOWN, VK_RETURN, 1 | (1 << 24));
    // A character beyond the basic plane comes as two halves.
    press(WM_CHAR, 0xD83D, 1);
    // The halves join as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, where 0x3D and 0x200 are what
    // the two units hold above 0xD800 and 0xDC00.
    press(WM_CHAR, 0xDE00, 1);
    // Six presses but five keys: the first half of the pair gives no key until the second arrives.
    CHECK(view->keys.size() == 5);
    if (view->keys.size() == 5) {
        CHECK(view->keys[0].virt == gui::vkey::kLeft && view->keys[0].character == 0);
        // Posted as the virtual key 'X', which names the key and not its case. The small x comes
        // from the WM_CHAR, as Shift is not down.
        CHECK(view->keys[1].virt == 0 && view->keys[1].character == 'x');
        CHECK(view->keys[2].virt == gui::vkey::kSpace && view->keys[2].character == ' ');
        CHECK(view->keys[3].virt == gui::vkey::kEnter);
        CHECK(view->keys[4].virt == 0 && view->keys[4].character == 0x1F600);
    }
    DestroyWindow(parent);
}

// Tests the translation functions directly, without a window or a queue, so modifiers can be given
// as values instead of being held on a keyboard.
void keyTranslationTable() {
    using gui::win32::Modifiers;
    const Modifiers none;
    const Modifiers control{false, true, false};
    // The flags are Shift, Control and Alt in that order. Windows reports AltGr as Control with
    // Alt, so both together must not be taken for a Control shortcut: 'Q' with them waits for the
    // character it makes.
    const Modifiers altGr{false, true, true};
    struct Case {
        unsigned vk;
        bool extended;
        Modifiers modifiers;
        bool delivered;
        VstInt32 character;
        unsigned char virt;
        unsigned char modifier;
        // Whether the WM_CHAR that follows has to be dropped. The keypad's 3 is delivered with its
        // character at key down, so letting its WM_CHAR through would report the key twice.
        bool swallow;
    };
    const Case cases[] = {
        {VK_F5, false, none, true, 0, 44, 0, false},
        {VK_NUMPAD3, false, none, true, '3', gui::vkey::kNumpad0 + 3, 0, true},
        {VK_DIVIDE, false, none, true, '/', gui::vkey::kDivide, 0, true},
        {VK_PRIOR, false, none, true, 0, 15, 0, false},
        {VK_RETURN, false, none, true, 0, gui::vkey::kReturn, 0, false},
        {VK_RETURN, true, none, true, 0, gui::vkey::kEnter, 0, false},
        {VK_TAB, false, Modifiers{true, false, false}, true, 0, gui::vkey::kTab, MODIFIER_SHIFT,
         false},
        // Control with a letter: the character, since WM_CHAR would bring only a control code.
        {'C', false, control, true, 'c', 0, MODIFIER_CONTROL, true},
        {'7', false, control, true, '7', 0, MODIFIER_CONTROL, true},
        // Plain letters, and AltGr's, wait for their WM_CHAR; lone modifiers go nowhere.
        {'C', false, none, false, 0, 0, 0, false},
        {'Q', false, altGr, false, 0, 0, 0, false},
        {VK_SHIFT, false, none, false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const auto down = gui::win32::keyDown(c.vk, c.extended, c.modifiers);
        CHECK(down.has_value() == c.delivered);
        // The other columns count only for keys that are delivered. In the rows with false they
        // are just fillers.
        if (down && c.delivered) {
            CHECK(down->key.character == c.character && down->key.virt == c.virt &&
                  down->key.modifier == c.modifier && down->swallowCharacter == c.swallow);
        }
    }
    // Control characters make no key here. Backspace also sends a WM_CHAR, 0x08, and this keeps it
    // from being reported a second time.
    CHECK(!gui::win32::characterKey(0x7F, none));
    CHECK(!gui::win32::characterKey(0x08, none));
    CHECK(gui::win32::characterKey(0xE4, none)->character == 0xE4);
    gui::win32::CharacterJoiner joiner;
    CHECK(!joiner.push(0xDE00)); // a low half without its high half names nothing
    // A high half is held back and answers nothing. The low half then completes it and empties the
    // joiner, so the 'a' after it comes out alone.
    CHECK(!joiner.push(0xD83D));
    CHECK(joiner.push(0xDE00) == char32_t{0x1F600});
    CHECK(joiner.push(u'a') == char32_t{'a'});
}

void commandsAndTheNativeCheckBox() {
    HWND parent = makeParent(200, 100);
    CFrame frame(CRect(0, 0, 200, 100), parent, nullptr);
    // Added before the box and as large as the frame, so it sees each command first. It answers 1,
    // which lets the command go on to the box.
    auto* recorder = new RecordingView(CRect(0, 0, 200, 100));
    frame.addView(recorder);
    Listener listener;
    // The 7 is used twice: as the control's tag and as the id of the native button, by which a
    // WM_COMMAND finds its way back.
    auto* box = new CVstWButton(CRect(10, 60, 110, 80), &listener, &frame, 7, "Check",
                                CVstWButton::kCheckBox, "Schwelle \xC3\xA4");
    frame.addView(box);
    box->setFont(u"Tahoma", 12, 0);
    frame.idle();
    pump();

    gui::NativeButton* native = box->getNativeButton();
    CHECK(native != nullptr);
    // A missing button becomes a null handle and the checks below fail one by one, instead of the
    // test ending in a crash.
    auto button = static_cast<HWND>(native ? native->nativeHandle() : nullptr);
    CHECK(button != nullptr);
    CHECK(GetParent(button) == childOf(frame));
    char className[32] = {};
    GetClassNameA(button, className, sizeof className);
    CHECK(lstrcmpiA(className, "Button") == 0);
    // BS_CHECKBOX and not BS_AUTOCHECKBOX: such a box does not change its own mark on a click. The
    // BM_GETCHECK results below therefore show that the control took the click and set the mark.
    CHECK((GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_CHECKBOX);
    CHECK(GetDlgCtrlID(button) == 7);
    CHECK(native && native->getRect() == CRect(10, 60, 110, 80));
    CHECK(native && native->getCaption() == "Check");

    LOGFONTW font{};
    const auto hfont = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    // GetObjectW answers the number of bytes it wrote, so this also confirms that the handle is a
    // font and the record is complete.
    CHECK(hfont && GetObjectW(hfont, sizeof font, &font) == sizeof font);
    // A positive lfHeight asks for the height of the character cell. With a negative one the same
    // 12 would mean the height without internal leading, and larger text.
    CHECK(font.lfHeight == 12 && font.lfWeight == FW_NORMAL && font.lfCharSet == DEFAULT_CHARSET);
    CHECK(std::wstring(font.lfFaceName) == L"Tahoma");

    // A click reaches the frame as WM_COMMAND and the control through the frame's forwarding.
    SendMessageW(button, BM_CLICK, 0, 0);
    pump();
    CHECK(recorder->commands.size() == 1);
    if (!recorder->commands.empty()) {
        const CCommand& c = recorder->commands[0];
        CHECK(c.message == WM_COMMAND && c.id() == 7 && c.code() == BN_CLICKED);
        CHECK(c.window == button);
    }
    // Exactly one entry: setting the native mark in answer to the click must not come back as a
    // second notice.
    CHECK(listener.values == std::vector<float>{1.0f});
    CHECK(SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED);
    SendMessageW(button, BM_CLICK, 0, 0);
    pump();
    CHECK((listener.values == std::vector<float>{1.0f, 0.0f}));
    CHECK(SendMessageW(button, BM_GETCHECK, 0, 0) == BST_UNCHECKED);

    // Another control's id, or another notice than a click, leaves the box as it is.
    SendMessageW(childOf(frame), WM_COMMAND, command(8, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    // The right id with a notice that is no click, the counterpart of the wrong id with a click
    // just before.
    SendMessageW(childOf(frame), WM_COMMAND, command(7, BN_SETFOCUS),
                 reinterpret_cast<LPARAM>(button));
    CHECK(listener.values.size() == 2);

    // Set from outside: shown at once, no notice.
    box->setValue(1.0f);
    CHECK(SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED);
    box->setValue(0.7f);
    // Rounding would make 0.7 a tick. The box shows none, so a value past the half is not enough
    // to tick it.
    CHECK(SendMessageW(button, BM_GETCHECK, 0, 0) == BST_UNCHECKED);
    CHECK(listener.values.size() == 2);

    // Hidden with its control's removal, shown again when it comes back.
    frame.removeView(box, false);
    // The false in the call above keeps the control alive after its removal, so the same box and
    // the same native button can be added again.
    CHECK(!IsWindowVisible(button));
    frame.addView(box);
    // Reads the button's own style, because IsWindowVisible would also depend on the windows above
    // it.
    CHECK((GetWindowLongPtrW(button, GWL_STYLE) & WS_VISIBLE) != 0);

    DestroyWindow(parent);
    // The button went with its parent; the handle knows.
    CHECK(!IsWindow(button));
    // The box and its native object live on until the frame ends, so they must still answer calls
    // after their window has gone: a null handle and not checked.
    CHECK(native && native->nativeHandle() == nullptr && !native->isChecked());
}

// A push button that keeps its state: one click sets the value to 1 and shows the button pressed,
// the next one raises it again.
void pushButtonShowsItsValueAsPushed() {
    HWND parent = makeParent(200, 100);
    CFrame frame(CRect(0, 0, 200, 100), parent, nullptr);
    Listener listener;
    auto* push = new CVstWButton(CRect(0, 0, 80, 24), &listener, &frame, 3, "Reset",
                                 CVstWButton::kPushButton, "");
    frame.addView(push);
    auto button = static_cast<HWND>(push->getNativeButton()->nativeHandle());
    CHECK((GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON);
    SendMessageW(button, BM_CLICK, 0, 0);
    pump();
    CHECK(listener.values == std::vector<float>{1.0f});
    // A native push button comes up again by itself when the click ends. Still being pushed after
    // BM_CLICK can only come from the control applying its value.
    CHECK((SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0);
    SendMessageW(button, BM_CLICK, 0, 0);
    pump();
    CHECK((SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) == 0);
    DestroyWindow(parent);
}

// The tooltip control accepts a tool record only in a size it knows, and that size depends on the
// version of the common controls loaded in the process. The test asks for the version, derives the
// size and reads the tool back from the real tooltip window.
void tooltipTakesTheRecordOfTheLibraryInForce() {
    const gui::CommonControlsVersion version = gui::platformCommonControlsVersion();
    CHECK(version.status == gui::CommonControlsVersion::Status::ok);
    std::printf("common controls %u.%u\n", version.major, version.minor);
    const uint32_t size = gui::toolInfoRecordSize(version);
    // From major version 6 on the longer record applies, below it the shorter one. Both are
    // accepted here, as the library loaded decides.
    CHECK(size == (version.major >= 6 ? gui::kToolInfoSizeV6 : gui::kToolInfoSizeV3));

    HWND parent = makeParent(200, 100);
    CFrame frame(CRect(0, 0, 200, 100), parent, nullptr);
    auto button =
        gui::createNativeButton(frame, CRect(0, 0, 150, 150), "B", gui::NativeButtonKind::push, 4);
    auto tooltip = gui::createNativeTooltip();
    const std::string text = "Schwelle \xC3\xA4";
    // The tool's rect is smaller than the 150 x 150 button on purpose, so reading back 100 x 100
    // shows that this rect was passed on and not the button's size.
    CHECK(tooltip->addTool({size, button.get(), CRect(0, 0, 100, 100), text}));
    auto* native = dynamic_cast<gui::Win32Tooltip*>(tooltip.get());
    CHECK(native && native->window());
    if (native && native->window()) {
        HWND tips = native->window();
        char className[32] = {};
        GetClassNameA(tips, className, sizeof className);
        CHECK(lstrcmpiA(className, "tooltips_class32") == 0);
        CHECK(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0) == 1);
        // TTM_GETTOOLINFOW copies the text into the caller's buffer, which must be large enough.
        // The ten characters and their terminator fit well into 64.
        wchar_t buffer[64] = {};
        TTTOOLINFOW info{};
        info.cbSize = size;
        // The window and uId together name the tool. Both must match what addTool registered, or
        // the query finds nothing.
        info.hwnd = static_cast<HWND>(button->nativeHandle());
        info.uId = 0;
        info.lpszText = buffer;
        CHECK(SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != 0);
        CHECK(info.rect.right == 100 && info.rect.bottom == 100);
        // The two bytes C3 A4 have become the single U+00E4, so the text was converted from UTF-8
        // and not widened byte by byte.
        CHECK(std::wstring(buffer) == L"Schwelle \u00E4");
    }
    // Without a known record size the tool is refused, and the button goes without.
    auto refused = gui::createNativeTooltip();
    // The same call as before with a record size of 0, so the size alone is the reason for the
    // refusal.
    CHECK(!refused->addTool({0, button.get(), CRect(0, 0, 100, 100), text}));
    DestroyWindow(parent);
}

void withoutAWindowTheFrameIsHeadless() {
    CFrame headless(CRect(0, 0, 40, 30), nullptr, nullptr);
    CHECK(headless.getPlatformWindow()->nativeHandle() == nullptr);
    // A handle that names no window: headless too, nothing created.
    CFrame bogus(CRect(0, 0, 40, 30), reinterpret_cast<void*>(uintptr_t{0x1234}), nullptr);
    // The value is not null, so the frame must have asked the system whether it names a window
    // before using it as a parent.
    CHECK(bogus.getPlatformWindow()->nativeHandle() == nullptr);
    // And its buttons are drawn ones, which still report their clicks.
    auto button = gui::createNativeButton(headless, CRect(0, 0, 20, 10), "D",
                                          gui::NativeButtonKind::check, 1);
    // A drawn button has a handle too, so a handle that is not null does not prove that there is a
    // native window behind it.
    CHECK(button && button->nativeHandle() != nullptr && button->isVisible());
}

void parentDestroyedBeforeTheFrame() {
    HWND parent = makeParent(100, 100);
    auto frame = std::make_unique<CFrame>(CRect(0, 0, 100, 100), parent, nullptr);
    // This cast holds only because the frame was given a real parent and so has a Win32 window
    // behind it.
    auto* window = static_cast<gui::win32::Win32Window*>(frame->getPlatformWindow());
    DestroyWindow(parent);
    // No pump is needed: DestroyWindow notifies the child windows before it returns, so the
    // backend already knows.
    CHECK(!window->alive());
    // Still safe to draw and to close.
    frame->addView(new RecordingView(CRect(0, 0, 10, 10)));
    frame->idle();
    frame.reset();
    // The class has to go even though the window was destroyed by its parent and not by the frame.
    // One left behind would also upset the class checks of a test run later.
    CHECK(!frameClassRegistered());
}

// With a display a real box would wait for a click; here one is written down and fails the check
// that raised it.
void recordBox(const char* caption, const char* text) {
    ++g_failed;
    std::printf("FAILED: a message box \"%s\": %s\n", caption, text);
}

} // namespace

int main() {
    // Set before any test runs, so that no box can stop an unattended run.
    platform::setMessageBoxBackend(recordBox);
    // The host's side: the common controls are in the process, as in any host.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    const std::pair<const char*, std::function<void()>> tests[] = {
        {"child window geometry and pixels", childWindowGeometryAndPixels},
        {"mouse messages reach the view", mouseMessagesReachTheView},
        {"keys reach the focus view", keysReachTheFocusView},
        {"key translation table", keyTranslationTable},
        {"commands and the native check box", commandsAndTheNativeCheckBox},
        {"push button shows its value as pushed", pushButtonShowsItsValueAsPushed},
        {"tooltip takes the record of the library in force",
         tooltipTakesTheRecordOfTheLibraryInForce},
        {"without a window the frame is headless", withoutAWindowTheFrameIsHeadless},
        {"parent destroyed before the frame", parentDestroyedBeforeTheFrame},
    };
    int passed = 0;
    int failed = 0;
    for (const auto& [name, run] : tests) {
        // Noted for each test, so that earlier failures are not charged to the next one. However
        // many checks fail in a test, it counts once below.
        const int before = g_failed;
        run();
        const bool ok = g_failed == before;
        (ok ? passed : failed) += 1;
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", name);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
