// The editor base with the module's description and bitmaps, on the headless backend: preload,
// open, idle and close as a host drives them, and descriptions that fail.
#include "editor/product/WKSorvaneEditor.h"
#include "platform/MessageBox.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Frame.h"
#include "platform/gui/PngCodec.h"
#include "platform/vst/AudioEffectX.h"
#include "plugin/product/WKSorvaneOpcodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Shared by the tests here because the message box backend is a plain function with no context
// argument. Each fixture empties it when it is built, so the entries belong to the current fixture
// alone.
std::vector<std::pair<std::string, std::string>> g_boxes;
void recordBox(const char* caption, const char* text) {
    g_boxes.emplace_back(caption, text);
}

// The base itself on the module's description, recording the loads it is asked for. Once the
// controls are built, the meter's record can be made to poll an entry of the test's choosing.
class ProbeEditor : public CEditorBasis {
public:
    using CEditorBasis::CEditorBasis;
    // The call is noted before it is forwarded, so a load that fails is listed as well.
    void loadUIResource(int resourceId, int flags) override {
        loads.emplace_back(resourceId, flags);
        CEditorBasis::loadUIResource(resourceId, flags);
    }
    // The base runs first, so the controls are built from the untouched records and only the later
    // polling sees the new entry. A negative pollEntry, the default, skips the loop and leaves the
    // records alone.
    bool createControls() override {
        const bool built = CEditorBasis::createControls();
        for (int i = 0; i < m_nControlRecords && pollEntry >= 0; ++i)
            if (std::strcmp(m_pControlRecords[i].name, "EfficiencyVuMeter") == 0) {
                m_pControlRecords[i].parameter = pollEntry;
                m_pControlRecords[i].m_bNormalized = pollNormalized ? 1 : 0;
            }
        return built;
    }
    void keepBitmaps() { m_bKeepBitmaps = true; }

    std::vector<std::pair<int, int>> loads; // (resource, flags)
    int pollEntry = -1;
    bool pollNormalized = false;
};

// An effect with the product's store and an editor; the effect owns the editor, as in the module.
template <class Editor>
struct EditorFixture {
    explicit EditorFixture(int descriptionId = 2001)
        : descriptor{descriptionId, descriptionId, descriptionId, "ui.bin"} {
        // The recorder goes in before the editor exists, so messages raised while it is built or
        // loads its resources are caught too.
        previousBox = platform::setMessageBoxBackend(recordBox);
        g_boxes.clear();
        editor = new Editor(&effect, &store, &descriptor);
    }
    // This body runs before the members are destroyed, so messages raised while the effect takes
    // its editor down go to the previous backend, not to the recorder.
    ~EditorFixture() { platform::setMessageBoxBackend(previousBox); }

    // Returns a copy. If getRect() leaves the pointer null, the result is an all-zero rectangle,
    // which callers read as an editor without a size.
    ERect rect() {
        ERect* r = nullptr;
        editor->getRect(&r);
        return r ? *r : ERect{};
    }

    // Declared before the effect and therefore destroyed after it: the store is still there when
    // the effect deletes the editor that was given its address.
    WKSorvaneOpcodes store;
    AudioEffectX effect{nullptr, 1, kNumControlsVST};
    UIResourceDescriptor descriptor;
    Editor* editor;
    platform::MessageBoxBackend previousBox;
};
using Fixture = EditorFixture<WKSorvaneEditor>;

// Reads the size from the bitmap resource itself, independently of the editor, so the expected
// sizes follow the artwork instead of being written into the tests.
CPoint backgroundSize() {
    CBitmap background(1001);
    return {background.getWidth(), background.getHeight()};
}

} // namespace

TEST(EditorBasis, PreloadDefinesTheStoreAndLearnsTheSizeHoldingNoBitmap) {
    Fixture f;
    f.store.setValue(kThreshold, 55.0f); // the preload resets values to their defaults
    f.editor->preloadResources();
    EXPECT_TRUE(g_boxes.empty());
    struct Entry {
        int index;
        const char* friendlyName;
        float value, min, max;
        int size;
    };
    const Entry entries[] = {
        {kThreshold, "Threshold", 20, 0, 100, 4}, {kSensitivity, "Sensitivity", 75, 0, 100, 4},
        {kListen, "Listen", 0, 0, 1, 4},          {kRemovedMin, "Removed min", 0, -1, 1, 4},
        {kOutputMin, "Output min", 0, -1, 1, 4},  {kRemovedMax, "Removed max", 0, -1, 1, 4},
        {kOutputMax, "Output max", 0, -1, 1, 4},  {kClickHistogram, "Click lengths", 0, 0, 1, 64},
    };
    // An entry added to the store without a row above stops the build here, so none goes
    // unchecked.
    static_assert(std::size(entries) == kNumControls, "every entry of the store");
    for (const Entry& e : entries) {
        const ParameterRecord r = f.store.getRecord(e.index);
        EXPECT_STREQ(r.friendlyName, e.friendlyName);
        EXPECT_EQ(f.store.getValue(e.index), e.value) << e.friendlyName;
        EXPECT_EQ(r.min, e.min) << e.friendlyName;
        EXPECT_EQ(r.max, e.max) << e.friendlyName;
        EXPECT_EQ(f.store.getDataSize(e.index), e.size) << e.friendlyName;
    }
    EXPECT_EQ(f.editor->getBitmaps().getCount(), 0) << "no bitmap alive after the preload";
    // The control records outlive the bitmaps, which the preload has already released.
    EXPECT_EQ(f.editor->getNumControlRecords(), 9);
    const ERect r = f.rect();
    const CPoint size = backgroundSize();
    ASSERT_GT(size.x, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, size.x);
    EXPECT_EQ(r.bottom, size.y);
    EXPECT_TRUE(f.effect.getAeffect()->flags & effFlagsHasEditor);
    EXPECT_EQ(f.effect.getEditor(), f.editor);
}

TEST(EditorBasis, OpenRendersTheBackgroundHeadless) {
    Fixture f;
    f.editor->preloadResources();
    ASSERT_TRUE(f.editor->open(nullptr));
    f.editor->idle();
    CFrame* frame = f.editor->getFrame();
    ASSERT_NE(frame, nullptr);
    // This is a reference into the open frame, so all use of the image, the PNG included, has to
    // come before close(), after which getFrame() returns null.
    const Surface& image = frame->getSurface();
    const CPoint size = backgroundSize();
    ASSERT_EQ(image.width(), size.x);
    ASSERT_EQ(image.height(), size.y);
    // Each comparison adds 0 or 1, so the sum equals width times height only if no pixel has an
    // alpha other than 255.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += image.pixel(x, y).alpha == 255;
    EXPECT_EQ(opaque, image.width() * image.height()) << "a panel, not a see-through window";
    // The frame shows the background where no control lies: the top left corner of the panel.
    CBitmap background(1001);
    EXPECT_EQ(image.pixel(2, 2), background.pixels().pixel(2, 2));
    EXPECT_EQ(image.pixel(size.x / 2, 8), background.pixels().pixel(size.x / 2, 8));
    EXPECT_TRUE(writePngFile(image, std::string(TEST_OUTPUT_DIR) + "/editor-background.png"));
    f.editor->close();
    EXPECT_EQ(f.editor->getFrame(), nullptr);
    EXPECT_EQ(f.editor->getBitmaps().getCount(), 0);
}

TEST(EditorBasis, OpenIdleCloseRoundsKeepTheStoreAndLeakNothing) {
    Fixture f;
    f.editor->preloadResources();
    // The sensitivity steps through 0.0 to 0.9, so round 37 sets 0.7 after 0.6 in round 36.
    // Neighbouring rounds always differ, and a value left over from the round before, or a default
    // applied on opening, would show.
    for (int round = 0; round < 100; ++round) {
        // A value the host set while the editor was closed survives the reopening.
        f.store.setNormalized(kSensitivity, static_cast<float>(round % 10) / 10.0f);
        ASSERT_TRUE(f.editor->open(nullptr)) << round;
        EXPECT_TRUE(f.editor->isOpen());
        EXPECT_TRUE(f.editor->controlsCreated());
        for (int i = 0; i < 3; ++i)
            f.editor->idle();
        EXPECT_FLOAT_EQ(f.store.getNormalized(kSensitivity),
                        static_cast<float>(round % 10) / 10.0f);
        EXPECT_STREQ(f.store.getRecord(kSensitivity).friendlyName, "Sensitivity");
        f.editor->close();
        EXPECT_FALSE(f.editor->isOpen());
    }
    f.editor->close(); // twice is harmless
}

TEST(EditorBasis, LoadsTheDescriptionWithTheFlagsOfEachStep) {
    using Loads = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        bool keepBitmaps;
        Loads twoOpenings;
        int bitmapsAfterClose;
    };
    // The second number of a load is a set of flags: 3 asks for bitmaps and controls, 2 for
    // controls alone, because the kept bitmaps need no second load. Neither opening asks for
    // parameters or defaults, which is why host values survive. The 5 counts table slots from the
    // lowest to the highest identifier, holes included, not images.
    const Case cases[] = {
        {"bitmaps released at close", false, {{2001, 3}, {2001, 3}}, 0},
        {"bitmaps kept from one opening to the next", true, {{2001, 3}, {2001, 2}}, 5},
    };
    for (const Case& c : cases) {
        EditorFixture<ProbeEditor> f;
        if (c.keepBitmaps)
            f.editor->keepBitmaps();
        f.editor->preloadResources();
        // Parsed only, then applied with bitmaps, controls, parameters and their defaults.
        EXPECT_EQ(f.editor->loads, (Loads{{2001, 0}, {2001, 15}})) << c.what;
        // The preload empties the table even when bitmaps are to be kept. That is why the first
        // opening loads them in both cases.
        EXPECT_EQ(f.editor->getBitmaps().getCount(), 0) << c.what;
        // Drops the two loads of the preload, so that the list compared below holds those of the
        // openings only.
        f.editor->loads.clear();
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(f.editor->open(nullptr)) << c.what;
            f.editor->idle();
            f.editor->close();
            EXPECT_EQ(f.editor->getBitmaps().getCount(), c.bitmapsAfterClose) << c.what;
        }
        EXPECT_EQ(f.editor->loads, c.twoOpenings) << c.what;
    }
}

TEST(EditorBasis, IdlePassRefreshesPolledControlsByTheirRules) {
    struct Case {
        const char* what;
        int entry;
        bool normalized;
        bool publication; // the audio thread handed over its meters
        float stored;     // the entry's new plain value
        bool refreshed;   // the control shows `shows` and the entry's flag is cleared
        float shows;
    };
    // The first and last rows differ only in the publication, the second and third only in
    // normalisation. In the third, 55 on the threshold's range of 0 to 100 shows as 0.55. Where
    // refreshed is false, the 0 under shows is not used: the control must keep its earlier value.
    const Case cases[] = {
        {"plain units, an external entry", kRemovedMin, false, true, 0.5f, true, 0.5f},
        {"plain units, an entry of style 0", kThreshold, false, true, 55.0f, false, 0},
        {"normalised, whatever the style", kThreshold, true, true, 55.0f, true, 0.55f},
        {"no publication pending", kRemovedMin, false, false, 0.5f, false, 0},
    };
    for (const Case& c : cases) {
        EditorFixture<ProbeEditor> f;
        // Both fields must be set before any controls are built, since createControls() copies
        // them into the meter's record at that point.
        f.editor->pollEntry = c.entry;
        f.editor->pollNormalized = c.normalized;
        f.editor->preloadResources();
        ASSERT_TRUE(f.editor->open(nullptr)) << c.what;
        // A first pass settles the opening, so the value read below is a steady baseline for the
        // rows that expect no change.
        f.editor->idle();
        CControl* meter = f.editor->findControl("EfficiencyVuMeter");
        ASSERT_NE(meter, nullptr);
        const float before = meter->getValue();
        f.store.setValue(c.entry, c.stored);
        if (c.publication)
            f.store.endPublication();
        f.editor->idle();
        EXPECT_FLOAT_EQ(meter->getValue(), c.refreshed ? c.shows : before) << c.what;
        // The changed flag doubles as a record of delivery: it is still up when the pass skipped
        // the entry and down once the control has taken the value.
        EXPECT_EQ(f.store.isChanged(c.entry), !c.refreshed) << c.what;
        // The pass is marked done in every row, including those where no control was refreshed.
        EXPECT_TRUE(f.store.isGuiIdleDone()) << c.what;
        EXPECT_FALSE(f.store.isGuiBusy()) << c.what;
        f.editor->close();
    }
}

TEST(EditorBasis, IdleWhileClosedTouchesNothing) {
    Fixture f;
    f.editor->preloadResources();
    // A publication is pending: a closed editor must neither take it nor mark its pass done.
    f.store.endPublication();
    // Guards the check after idle(): had the flag been up already, a closed editor that leaves it
    // alone could not be told from one that sets it.
    ASSERT_FALSE(f.store.isGuiIdleDone());
    f.editor->idle();
    EXPECT_FALSE(f.store.isGuiIdleDone());
    EXPECT_FALSE(f.store.isGuiBusy());

    ASSERT_TRUE(f.editor->open(nullptr));
    // The publication made before opening is still pending, and this pass is the one that
    // completes it.
    f.editor->idle();
    EXPECT_TRUE(f.store.isGuiIdleDone()) << "an open editor finishes its pass";
    EXPECT_FALSE(f.store.isGuiBusy()) << "the busy counter is back where it was";
    f.editor->close();

    // The same check on an editor that has been open before, since closing must bring back the
    // behaviour of one never opened.
    f.store.endPublication();
    f.editor->idle();
    EXPECT_FALSE(f.store.isGuiIdleDone());
}

TEST(EditorBasis, DescriptionsThatCannotSizeTheEditorKeepItClosed) {
    struct Case {
        const char* what;
        int descriptionId;
        int boxes; // "Error 21" once per failing load: the preload loads twice
    };
    // Only the malformed description raises a message, two in all because the preload loads it
    // twice. A missing background or resource fails silently and shows only in the empty rectangle
    // and the refused open.
    const Case cases[] = {
        {"malformed", 2002, 2},
        {"no background", 2003, 0},
        {"missing resource", 2009, 0},
    };
    for (const Case& c : cases) {
        Fixture f(c.descriptionId);
        f.editor->preloadResources();
        ASSERT_EQ(g_boxes.size(), static_cast<std::size_t>(c.boxes)) << c.what;
        for (const auto& box : g_boxes)
            EXPECT_EQ(box, (std::pair<std::string, std::string>{"WKSorvane6", "Error 21"}));
        const ERect r = f.rect();
        EXPECT_EQ(r.right - r.left, 0) << c.what;
        EXPECT_EQ(r.bottom - r.top, 0) << c.what;
        EXPECT_FALSE(f.editor->open(nullptr)) << c.what;
        EXPECT_EQ(f.editor->getFrame(), nullptr) << c.what;
        // A host may go on calling these after a refused open, so both must cope without a frame.
        f.editor->idle();
        f.editor->close();
        // Nothing was published in this test, so no pass is outstanding and the flag is up without
        // the closed editor having set it.
        EXPECT_TRUE(f.store.isGuiIdleDone());
    }
}

TEST(EditorBasis, AFailedParseKeepsWhatTheLastGoodOneApplied) {
    // The module's description first, then a malformed one through the same editor.
    Fixture f;
    f.editor->preloadResources();
    // Taken before the bad load, so the checks below compare against what the good description
    // really gave.
    const int background = f.editor->getBackgroundId();
    const int records = f.editor->getNumControlRecords();
    // All four parts are requested, so a parse that applied anything before failing would disturb
    // the background, the records or the parameter names checked below.
    f.editor->loadUIResource(2002, CEditorBasis::kUIBitmaps | CEditorBasis::kUIControls |
                                       CEditorBasis::kUIParameters | CEditorBasis::kUIResetValues);
    // One direct load gives one message, against two when a malformed description goes through the
    // preload.
    EXPECT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(f.editor->getBackgroundId(), background);
    EXPECT_EQ(f.editor->getNumControlRecords(), records);
    EXPECT_STREQ(f.store.getRecord(kThreshold).friendlyName, "Threshold");
    // Opening still succeeds because the fixture's descriptor names the good description; the
    // malformed one was only passed in by hand.
    EXPECT_TRUE(f.editor->open(nullptr));
    f.editor->close();
}
