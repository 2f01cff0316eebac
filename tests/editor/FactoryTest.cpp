// The control factory on a description of our own with one record of every type, and the
// binding of group controls: what each record builds, the messages, tooltips and colours; and on
// a description of records that it builds with a message, or refuses.
#include "editor/framework/ControlFactory.h"
#include "editor/framework/EditorBasis.h"
#include "editor/product/WKSorvaneEditor.h"
#include "platform/MessageBox.h"
#include "platform/gui/Frame.h"
#include "platform/gui/ViewContainer.h"
#include "platform/gui/controls/ParamDisplay.h"
#include "plugin/framework/OpcodesBasis.h"
#include "tests/editor/AllTypesEffect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> g_boxes;
void recordBox(const char* caption, const char* text) {
    g_boxes.emplace_back(caption, text);
}

struct Fixture {
    explicit Fixture(const alltypes::Options& options = {})
        : previous(platform::setMessageBoxBackend(recordBox)), fx(options) {
        EXPECT_TRUE(fx.initialize());
        editor = fx.basisEditor();
        g_boxes.clear();
        EXPECT_TRUE(editor->open(nullptr));
    }
    ~Fixture() {
        editor->close();
        platform::setMessageBoxBackend(previous);
    }
    CControl* control(const char* name) const { return editor->findControl(name); }

    platform::MessageBoxBackend previous;
    alltypes::Effect fx;
    CEditorBasis* editor = nullptr;
};

} // namespace

TEST(ControlFactory, EveryTypeBuildsItsControl) {
    Fixture f;
    struct Case {
        const char* name;
        const char* type; // null: no control
    };
    const Case cases[] = {
        {"Dial", "CKnob"},
        {"Capitals", "CKnob"},
        {"LogKnob", "CLogKnob"},
        {"Push", "CVstWButton"},
        {"Kick", "CVstWButton"},
        {"Check", "CVstWButton"},
        {"Radio1", "CVstWButton"},
        {"Display", "CParamDisplay"},
        {"Edit", "CNumberEdit"},
        {"Text", "CTextEdit"},
        {"HSlider", "CHorizontalSlider"},
        {"VSlider", "CVerticalSlider"},
        {"About", "CAboutBox"},
        {"Meter", "CVuMeter"},
        {"Anim", "CAnimKnob"},
        {"AnimLog", "CAnimLogKnob"},
        {"Custom", nullptr},
        {"Misspelt", nullptr},
        {"NoStrip", nullptr},
        {"Box", nullptr},
        {"capitals", "CKnob"}, // names compare without regard to case
    };
    for (const Case& c : cases) {
        CControl* control = f.control(c.name);
        if (!c.type) {
            EXPECT_EQ(control, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_TRUE(control->isTypeOf(c.type)) << c.name << " is no " << c.type;
        // Tagged with the record's position; an about box always carries -1.
        const bool about = std::strcmp(c.type, "CAboutBox") == 0;
        EXPECT_EQ(control->getTag(), about ? -1 : f.editor->findControlTag(c.name)) << c.name;
    }
    // The container is shown in the frame, which owns it.
    CFrame* frame = f.editor->getFrame();
    EXPECT_TRUE(frame->isChild(f.control("Dial")));
    int containers = 0;
    for (long i = 0; i < frame->getNbViews(); ++i)
        containers += frame->getView(i)->isTypeOf("CViewContainer");
    EXPECT_EQ(containers, 1);
    // "top noMouse" is neither keyword: the slider runs from the bottom and keeps its mouse.
    EXPECT_TRUE(f.control("VSlider")->getMouseEnabled());

    const std::vector<std::pair<std::string, std::string>> expected{
        {"Assertion", "AboutBox has no Bitmap"},
        {"knobs", "No standard control found"},
        {"Assertion", "AnimKnob has no usable film strip"},
        {"NoSize", "BackgroundBitmap Invalid"},
    };
    EXPECT_EQ(g_boxes, expected);
}

TEST(ControlFactory, TooltipsColoursRangesAndUnits) {
    Fixture f;
    long size = 0;
    ASSERT_TRUE(f.control("Dial")->getAttributeSize(kCViewTooltipAttribute, size));
    const std::string tip = "Gain, caf\xC3\xA9";
    EXPECT_EQ(size, static_cast<long>(tip.size() + 1)) << "the text with its NUL";
    std::vector<char> text(static_cast<std::size_t>(size));
    long got = 0;
    f.control("Dial")->getAttribute(kCViewTooltipAttribute, size, text.data(), got);
    EXPECT_STREQ(text.data(), tip.c_str());

    auto* display = static_cast<CParamDisplay*>(f.control("Display"));
    EXPECT_EQ(display->getFontColor(), (CColor{255, 0, 0, 128}));
    EXPECT_EQ(display->getBackColor(), (CColor{0, 0, 0, 255})) << "SystemColorBack: the default";
    EXPECT_EQ(display->getStyle() & 0x8000, 0x8000);
    EXPECT_EQ(display->getBackOffset(), (CPoint{0, 110})) << "on the editor's background";
    // Displays take plain units: 25 of 0..100, the knobs the normalised 0.25.
    EXPECT_FLOAT_EQ(display->getValue(), 25.0f);
    EXPECT_FLOAT_EQ(f.control("Dial")->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(f.control("Dial")->getDefaultValue(), 0.25f);
    EXPECT_FLOAT_EQ(f.control("Edit")->getMin(), 0.0f);
    EXPECT_FLOAT_EQ(f.control("Edit")->getMax(), 100.0f);

    CColor c;
    struct ColourCase {
        const char* text;
        CColor expected;
    };
    const CColor fallback{1, 2, 3, 4};
    const ColourCase colours[] = {
        {"", fallback},
        {"SystemColorBack", fallback},
        {"255,0,0,128", {255, 0, 0, 128}},
        {"256,-1,0,0", {0, 255, 0, 0}},
        {" 10, 20, 30, 40 and more", {10, 20, 30, 40}},
        {"10 ,20,30,40", fallback},
        {"10,20,30", fallback},
    };
    for (const ColourCase& cc : colours)
        EXPECT_EQ(parseColor(c, cc.text, fallback), cc.expected) << "'" << cc.text << "'";
}

TEST(ControlFactory, RadioButtonsFollowTheirGroupIndex) {
    Fixture f;
    COpcodesBasis& store = *f.fx.getOpcodes();
    auto states = [&] {
        return std::vector<float>{f.control("Radio0")->getValue(), f.control("Radio1")->getValue(),
                                  f.control("Radio2")->getValue()};
    };
    EXPECT_EQ(states(), (std::vector<float>{0, 1, 0})) << "the default, 1";
    f.fx.setParameter(alltypes::kMode, store.normalize(alltypes::kMode, 2.0f));
    EXPECT_EQ(states(), (std::vector<float>{0, 0, 1}));
    store.setValue(alltypes::kMode, 1.5f); // between two buttons: none is on
    f.editor->setParameter(alltypes::kMode, store.getNormalized(alltypes::kMode));
    EXPECT_EQ(states(), (std::vector<float>{0, 0, 0}));

    // A click on a radio button sends its own index, whatever its value.
    f.editor->valueChanged(f.control("Radio0"));
    EXPECT_FLOAT_EQ(store.getValue(alltypes::kMode), 0.0f);
    EXPECT_EQ(states(), (std::vector<float>{1, 0, 0}));
}

TEST(ControlFactory, WithoutAResetButtonTheAboutBoxResetsNothing) {
    // The product's editor on a description without "ResetBut": the reset tag stays -1, the tag
    // an about box carries too.
    Fixture f({.productEditor = true});
    COpcodesBasis& store = *f.fx.getOpcodes();
    f.fx.setParameter(0, 0.9f);
    CControl* about = f.control("About");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->getTag(), -1);
    f.editor->valueChanged(about);
    EXPECT_FLOAT_EQ(store.getNormalized(0), 0.9f);
    // And its traces, efficiency meter and button are absent, not stale.
    auto* product = static_cast<WKSorvaneEditor*>(f.editor);
    EXPECT_EQ(product->getUserInputPlot(), nullptr);
    EXPECT_EQ(product->getEfficiencyMeter(), nullptr);
    f.editor->idle();
}

TEST(ControlFactory, RecordsThatBuildWithAMessageOrNotAtAll) {
    Fixture f({.description = alltypes::kFaultsDescription});
    struct Case {
        const char* name;
        const char* type;    // null: no control
        const char* caption; // null: no message
        const char* text;
    };
    // In record order, which is the order of the messages.
    const Case cases[] = {
        {"Twice", "CKnob", "Twice", "iControlTag!=i"},
        {"NoOff", "CVuMeter", "Assertion", "MeterLED has no BackgroundBitmap"},
        {"NoOn", "CVuMeter", "Assertion", "MeterLED has no HandleBitmap"},
        {"FlatStrip", nullptr, "Assertion", "AnimKnob has no usable film strip"},
        {"TallFrame", nullptr, "Assertion", "AnimKnob has no usable film strip"},
        {"FlatLogStrip", nullptr, "Assertion", "AnimKnob_Log has no usable film strip"},
        {"TallLogFrame", nullptr, "Assertion", "AnimKnob_Log has no usable film strip"},
        {"NoLogStrip", nullptr, "Assertion", "AnimKnob_Log has no usable film strip"},
        {"WholeStrip", "CAnimLogKnob", nullptr, nullptr}, // one frame as tall as the strip
    };
    ASSERT_EQ(f.editor->getNumControlRecords(), static_cast<int>(std::size(cases)));
    std::vector<std::pair<std::string, std::string>> expected;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(f.editor->findControlRecord(c.name), f.editor->getControlRecords() + i);
        CControl* control = f.control(c.name);
        if (c.caption)
            expected.emplace_back(c.caption, c.text);
        if (!c.type) {
            EXPECT_EQ(control, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_TRUE(control->isTypeOf(c.type)) << c.name << " is no " << c.type;
        EXPECT_EQ(control->getTag(), i) << c.name << ": tagged with its position";
    }
    EXPECT_EQ(g_boxes, expected);
    EXPECT_EQ(f.editor->findControlTag("Twice"), 9) << "the number the later record was given";
    // The meters without one of their bitmaps draw, lit or not.
    for (const char* meter : {"NoOff", "NoOn"}) {
        f.control(meter)->setValue(0.5f);
        f.control(meter)->setDirty(true);
    }
    f.editor->idle();
}

TEST(ControlFactory, CreateControlOutsideTheRecordsBuildsNothing) {
    Fixture f;
    g_boxes.clear();
    const int n = f.editor->getNumControlRecords();
    for (int index : {-1, n, n + 1000})
        EXPECT_FALSE(
            f.editor->createControl(0, 0, 20, 20, index, alltypes::kGain, nullptr, nullptr))
            << index;
    EXPECT_TRUE(g_boxes.empty());
}
