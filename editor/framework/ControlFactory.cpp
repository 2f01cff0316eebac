// Building the controls of the description's records inside the open frame.
#include "editor/framework/ControlFactory.h"
#include "editor/framework/EditorBasis.h"

#include "editor/controls/AboutBox.h"
#include "editor/controls/AnimLogKnob.h"
#include "editor/controls/LogKnob.h"
#include "editor/controls/NumberEdit.h"
#include "editor/controls/VstWButton.h"
#include "editor/controls/VuMeterPH.h"

#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/gui/Frame.h"
#include "platform/gui/TooltipSupport.h"
#include "platform/gui/controls/AnimKnob.h"
#include "platform/gui/controls/KickButton.h"
#include "platform/gui/controls/Knob.h"
#include "platform/gui/controls/OnOffButton.h"
#include "platform/gui/controls/ParamDisplay.h"
#include "platform/gui/controls/Slider.h"
#include "platform/gui/controls/TextEdit.h"
#include "platform/gui/controls/VuMeter.h"
#include "platform/vst/VstStrings.h"
#include "plugin/framework/OpcodesBasis.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

bool equalsNoCase(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

// The editor a control reaches through its frame, for the text callbacks.
CEditorBasis* editorOf(CControl* control) {
    CFrame* frame = control ? control->getFrame() : nullptr;
    return frame ? dynamic_cast<CEditorBasis*>(frame->getEditor()) : nullptr;
}

} // namespace

CColor& parseColor(CColor& out, const char* text, CColor defaultColor) {
    out = defaultColor;
    if (!text || !*text)
        return out;
    int r, g, b, a;
    // "%d,%d,%d,%d": blanks may precede each number, never a comma.
    if (std::sscanf(text, "%d,%d,%d,%d", &r, &g, &b, &a) == 4)
        out = CColor{static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF),
                     static_cast<uint8_t>(b & 0xFF), static_cast<uint8_t>(a & 0xFF)};
    return out;
}

void valueToStringCallback(float value, char* text, void* userData) {
    auto* control = static_cast<CControl*>(userData);
    if (CEditorBasis* editor = editorOf(control))
        editor->valueToString(value, text, static_cast<int>(control->getTag()));
}

void textEditCallback(char* input, char* output, void* userData) {
    auto* control = static_cast<CControl*>(userData);
    if (CEditorBasis* editor = editorOf(control))
        editor->convertEditText(input, output, static_cast<int>(control->getTag()));
}

void CEditorBasis::valueToString(float value, char* text, int /*tag*/) {
    std::snprintf(text, kMaxValueText, "%.1f", static_cast<double>(value));
}

void CEditorBasis::convertEditText(const char* input, char* output, int /*tag*/) {
    vst_strncpy(output, input, kMaxValueText - 1);
}

std::string CEditorBasis::toolTipText(const ControlRecord& record) const {
    char text[kMaxToolTip];
    // The description says whether its texts are UTF-8 (entry 0's flag) or in the ANSI code page.
    if (m_pOpcodes && m_pOpcodes->getRecord(0).m_bUtf8)
        vst_strncpy(text, record.ToolTip, sizeof text - 1);
    else
        platform::hostTextToUtf8(record.ToolTip, text, sizeof text);
    return text;
}

bool CEditorBasis::createControls() {
    if (!frame)
        return false;
    CBitmap* background = m_bitmaps.getBackgroundBitmap();
    frame->setBackground(background);
    if (background)
        frame->setSize(background->getWidth(), background->getHeight());
    m_pAboutBox = nullptr;
    for (int i = 0; i < m_nControlRecords; ++i) {
        ControlRecord& record = m_pControlRecords[i];
        if (record.iControlTag != i)
            platform::showMessageBox(record.name, "iControlTag!=i");
        CBitmap* bitmap = record.background >= 0 ? m_bitmaps.getBitmap(record.background) : nullptr;
        CBitmap* handle = record.handle >= 0 ? m_bitmaps.getBitmap(record.handle) : nullptr;
        if (m_pOpcodes)
            m_pOpcodes->setControlIndex(record.parameter, i);
        if (!createControl(record.size[0], record.size[1], record.size[2], record.size[3], i,
                           record.parameter, bitmap, handle) ||
            !m_ppControls[i])
            continue;
        CControl* control = m_ppControls[i];
        // Containers exist only for ids the table holds; anything else goes to the frame.
        CViewContainer* container = record.m_nContainer >= 0 && record.m_nContainer < kMaxContainers
                                        ? m_pContainers[record.m_nContainer]
                                        : nullptr;
        if (container)
            container->addView(control);
        else if (!frame->isChild(control))
            frame->addView(control);
        if (record.m_bHasToolTip) {
            const std::string tip = toolTipText(record);
            control->setAttribute(kCViewTooltipAttribute, static_cast<long>(tip.size() + 1),
                                  tip.c_str());
        }
    }
    // Every entry is shown below as it is now: what other threads left for the idle pass is
    // older (it may date from before the editor last closed).
    discardPendingParameters();
    m_bControlsCreated.store(true);
    new CTooltipSupport(frame, 500);
    if (m_pOpcodes)
        for (int j = 0; j < m_pOpcodes->getNumOpcodes(); ++j)
            applyParameter(j, m_pOpcodes->getNormalized(j));
    return true;
}

bool CEditorBasis::createControl(int x, int y, int w, int h, int index, int parameter,
                                 CBitmap* background, CBitmap* handle) {
    // Derived editors call this too: only a record's position names a record and a slot.
    if (index < 0 || index >= m_nControlRecords)
        return false;
    ControlRecord& record = m_pControlRecords[index];
    if (w == -1)
        w = background ? background->getWidth() : handle ? handle->getWidth() : -1;
    if (h == -1)
        h = background ? background->getHeight() : handle ? handle->getHeight() : -1;
    if (w == -1 && h == -1)
        platform::showMessageBox(record.name, "BackgroundBitmap Invalid");
    const CRect area(x, y, x + w, y + h);
    const CRect editRect(x, y, x + w - 1, y + h - 1);
    const CPoint position(x, y);
    CBitmap* editorBackground = m_bitmaps.getBackgroundBitmap();
    const char* type = record.m_szType;
    CControl* built = nullptr;
    bool answer = true;

    auto setDefault = [&](CControl* c) { setDefaultOf(c, parameter); };
    // The record's own background, else the editor's at this position.
    auto ownOrEditor = [&](auto makeWith) {
        CControl* c =
            background ? makeWith(background, CPoint{}) : makeWith(editorBackground, position);
        if (background)
            c->setTransparency(m_bTransparency);
        return c;
    };
    const long displayStyle = textControlStyle(record);
    // Sliders are see-through like the knobs on their own bitmaps, also on the editor's.
    auto finishSlider = [&](CSlider* s) {
        s->setTransparency(m_bTransparency);
        s->setDrawTransparentHandle(m_bTransparency);
        setDefault(s);
        return s;
    };

    if (equalsNoCase(type, "dial") || equalsNoCase(type, "knob")) {
        built = ownOrEditor([&](CBitmap* b, CPoint offset) {
            return new CKnob(area, this, index, b, handle, offset);
        });
        setDefault(built);
    } else if (CControl* own = createOwnControl(record, area, editRect, index, parameter,
                                                background, handle, &answer)) {
        built = own;
    } else if (!answer) {
        // An own type that builds nothing.
    } else if (equalsNoCase(type, "display")) {
        auto* d = new CParamDisplay(area, background, displayStyle);
        d->setTag(index);
        styleTextControl(d, record, background);
        d->setStringConvert2(valueToStringCallback, d);
        record.m_bNormalized = 0;
        built = d;
    } else if (equalsNoCase(type, "textEdit")) {
        auto* e = new CTextEdit(editRect, this, index, nullptr, background, displayStyle);
        styleTextControl(e, record, background);
        e->setTextEditConvert2(textEditCallback, e);
        built = e;
    } else if (equalsNoCase(type, "HorizontalSlider") || equalsNoCase(type, "HSlider")) {
        const CCoord handleWidth = handle ? handle->getWidth() : 0;
        const long style = equalsNoCase(record.style, "right") ? kRight : kLeft;
        auto* s = new CHorizontalSlider(area, this, index, x, x + w - handleWidth, handle,
                                        background ? background : editorBackground,
                                        background ? CPoint{} : position, style);
        built = finishSlider(s);
    } else if (equalsNoCase(type, "VerticalSlider") || equalsNoCase(type, "VSlider")) {
        const CCoord handleHeight = handle ? handle->getHeight() : 0;
        const long style = equalsNoCase(record.style, "top") ? kTop : kBottom;
        auto* s = new CVerticalSlider(area, this, index, y, y + h - handleHeight, handle,
                                      background ? background : editorBackground,
                                      background ? CPoint{} : position, style);
        built = finishSlider(s);
    } else if (equalsNoCase(type, "MeterLED")) {
        if (!background)
            platform::showMessageBox("Assertion", "MeterLED has no BackgroundBitmap");
        if (!handle)
            platform::showMessageBox("Assertion", "MeterLED has no HandleBitmap");
        const bool horizontal = equalsNoCase(record.style, "horizontal");
        // Without a background there is nothing to count LEDs by: one LED.
        const long leds =
            background ? (horizontal ? background->getWidth() : background->getHeight()) : 1;
        built = makeMeter(area, handle, background, leds, horizontal ? kHorizontal : kVertical);
        built->setTransparency(m_bTransparency);
        // No listener, but the record's position as tag like every other control, so a tag
        // always leads back to its record.
        built->setTag(index);
        record.m_bNormalized = 0;
        record.m_bPolled = 1;
    } else if (equalsNoCase(type, "AnimKnob")) {
        CAnimKnob* knob = nullptr;
        addAnimKnob(knob, area, index, background, CPoint{}, false);
        if (knob)
            setDefault(knob);
        built = knob;
        answer = knob != nullptr;
    } else if (equalsNoCase(type, "User")) {
        answer = false;
    } else if (equalsNoCase(type, "Container")) {
        if (record.m_nContainer >= 0 && record.m_nContainer < kMaxContainers &&
            !m_pContainers[record.m_nContainer]) {
            auto* container = new CViewContainer(area, frame, background);
            m_pContainers[record.m_nContainer] = container;
            // Shown in the frame, so its controls appear and the frame deletes it.
            frame->addView(container);
        }
        return true;
    } else {
        platform::showMessageBox(type, "No standard control found");
        answer = false;
    }
    if (built) {
        m_ppControls[index] = built;
        if (equalsNoCase(record.style, "noMouse"))
            built->setMouseEnabled(false);
    }
    return answer;
}

void CEditorBasis::addAnimKnob(CAnimKnob*& out, const CRect& area, int tag, CBitmap* strip,
                               const CPoint& offset, bool addToFrame) {
    out = nullptr;
    // A strip no taller than one frame, or a zero height, has no frames to show.
    if (!strip || area.height() <= 0 || strip->getHeight() < area.height()) {
        platform::showMessageBox("Assertion", "AnimKnob has no usable film strip");
        return;
    }
    out = new CAnimKnob(area, this, tag, strip->getHeight() / area.height(), area.height(), strip,
                        offset);
    out->setTransparency(m_bTransparency);
    if (addToFrame && frame)
        frame->addView(out);
}

CControl* CEditorBasis::createOwnControl(ControlRecord& record, const CRect& area,
                                         const CRect& editRect, int index, int parameter,
                                         CBitmap* background, CBitmap* handle, bool* answer) {
    const char* type = record.m_szType;
    const bool bound = m_pOpcodes && parameter >= 0 && parameter < m_pOpcodes->getNumOpcodes();
    const float base = record.base > 0.0f ? record.base : 2.0f;
    CBitmap* editorBackground = m_bitmaps.getBackgroundBitmap();
    const CPoint position(area.left, area.top);
    auto setDefault = [&](CControl* c) {
        setDefaultOf(c, parameter);
        return c;
    };

    if (equalsNoCase(type, "knob_log")) {
        CLogKnob* knob =
            background ? new CLogKnob(area, this, index, background, handle, CPoint{}, base)
                       : new CLogKnob(area, this, index, editorBackground, handle, position, base);
        if (background)
            knob->setTransparency(m_bTransparency);
        return setDefault(knob);
    }
    static constexpr const char* kButtonTypes[] = {"WinButton", "WinKickButton", "WinCheckBox",
                                                   "WinRadioButton"};
    static constexpr int kButtonKinds[] = {0, 3, 1, 2};
    for (int k = 0; k < 4; ++k) {
        if (!equalsNoCase(type, kButtonTypes[k]))
            continue;
        const std::string tip = record.m_bHasToolTip ? toolTipText(record) : std::string();
        auto* button = new CVstWButton(area, this, frame, index, record.ButtonText, kButtonKinds[k],
                                       tip.c_str());
        button->setFont(u"Tahoma", k == 3 ? 13 : 12, 0);
        return button;
    }
    if (equalsNoCase(type, "edit")) {
        auto* edit =
            new CNumberEdit(editRect, this, index, nullptr, background, textControlStyle(record));
        styleTextControl(edit, record, background);
        if (bound) {
            const ParameterRecord r = m_pOpcodes->getRecord(parameter);
            edit->setMin(r.min);
            edit->setMax(r.max);
            setDefault(edit);
            const float steps = m_pOpcodes->getSteps(parameter);
            // A continuous entry has no steps: keep the field's own.
            if (steps > 0.0f)
                edit->setSteps(1.0f / steps, 0.1f / steps);
        }
        edit->setValueConvert(valueToStringCallback, edit);
        return edit;
    }
    if (equalsNoCase(type, "AboutBox")) {
        CBitmap* bitmap = background ? background : handle;
        if (!bitmap)
            platform::showMessageBox("Assertion", "AboutBox has no Bitmap");
        const CRect whole(0, 0, editorBackground ? editorBackground->getWidth() : 0,
                          editorBackground ? editorBackground->getHeight() : 0);
        auto* box = new CAboutBox(area, this, -1, bitmap, whole, CPoint{});
        m_pAboutBox = box;
        return box;
    }
    if (equalsNoCase(type, "AnimKnob_Log")) {
        // A strip shorter than one frame, or frames of no height, show nothing.
        if (!background || area.height() <= 0 || background->getHeight() < area.height()) {
            platform::showMessageBox("Assertion", "AnimKnob_Log has no usable film strip");
            *answer = false;
            return nullptr;
        }
        auto* knob = new CAnimLogKnob(area, this, index, background->getHeight() / area.height(),
                                      area.height(), background, CPoint{}, base);
        knob->setTransparency(m_bTransparency);
        return setDefault(knob);
    }
    return nullptr;
}

void CEditorBasis::setDefaultOf(CControl* control, int parameter) const {
    if (m_pOpcodes && parameter >= 0 && parameter < m_pOpcodes->getNumOpcodes())
        control->setDefaultValue(m_pOpcodes->getNormalizedDefault(parameter));
}

long CEditorBasis::textControlStyle(const ControlRecord& record) {
    return equalsNoCase(record.bgColor, "SystemColorBack") ? 0x8000 : 0;
}

void CEditorBasis::styleTextControl(CParamDisplay* d, const ControlRecord& record,
                                    CBitmap* background) const {
    d->setFont(kNormalFontVerySmall);
    CColor c;
    d->setFontColor(parseColor(c, record.fgColor, m_fontColor));
    d->setBackColor(parseColor(c, record.bgColor, m_backColor));
    // Only a field drawn on the editor's own background needs to know where it sits.
    if (background && background == m_bitmaps.getBackgroundBitmap())
        d->setBackOffset(CPoint(record.size[0], record.size[1]));
}

CControl* CEditorBasis::makeMeter(const CRect& area, CBitmap* on, CBitmap* off, long leds,
                                  long kind) {
    if (m_bUsePeakMeter)
        return new CVuMeterPH(area, on, off, static_cast<int>(leds), static_cast<int>(kind));
    return new CVuMeter(area, on, off, leds, kind);
}

void CEditorBasis::addOnOffButton(COnOffButton*& out, int x, int y, int tag, int bitmapId) {
    out = nullptr;
    CBitmap* bitmap = m_bitmaps.getBitmap(bitmapId);
    if (!bitmap || !frame)
        return;
    out = new COnOffButton(CRect(x, y, x + bitmap->getWidth(), y + bitmap->getHeight() / 2), this,
                           tag, bitmap, 0);
    frame->addView(out);
}

void CEditorBasis::addOnOffButton(COnOffButton*& out, const CPoint& where, int tag, int bitmapId) {
    addOnOffButton(out, where.x, where.y, tag, bitmapId);
}

void CEditorBasis::addKickButton(CKickButton*& out, int x, int y, int tag, int bitmapId) {
    out = nullptr;
    CBitmap* bitmap = m_bitmaps.getBitmap(bitmapId);
    if (!bitmap || !frame)
        return;
    out = new CKickButton(CRect(x, y, x + bitmap->getWidth(), y + bitmap->getHeight() / 2), this,
                          tag, bitmap->getHeight() / 2, bitmap, CPoint{});
    frame->addView(out);
}

void CEditorBasis::addKickButton(CKickButton*& out, const CPoint& where, int tag, int bitmapId) {
    addKickButton(out, where.x, where.y, tag, bitmapId);
}

void CEditorBasis::addKnob(CKnob*& out, int x, int y, int w, int h, int tag, int handleId,
                           int backgroundId) {
    out = nullptr;
    if (!frame)
        return;
    CBitmap* background =
        backgroundId == -1 ? m_bitmaps.getBackgroundBitmap() : m_bitmaps.getBitmap(backgroundId);
    // A bitmap larger than the knob both ways is a panel the knob sits in.
    const bool panel = background && background->getWidth() > w && background->getHeight() > h;
    out = new CKnob(CRect(x, y, x + w, y + h), this, tag, background, m_bitmaps.getBitmap(handleId),
                    panel ? CPoint(x, y) : CPoint{});
    frame->addView(out);
}

void CEditorBasis::addKnob(CKnob*& out, const CRect& area, int tag, int handleId) {
    out = nullptr;
    if (!frame)
        return;
    out = new CKnob(area, this, tag, m_bitmaps.getBackgroundBitmap(), m_bitmaps.getBitmap(handleId),
                    CPoint(area.left, area.top));
    frame->addView(out);
}

// The sliders a derived editor adds: a see-through handle that must be grabbed to move.
void CEditorBasis::finishAddedSlider(CSlider* slider, bool addToFrame) {
    slider->setDrawTransparentHandle(true);
    slider->setFreeClick(false);
    if (addToFrame && frame)
        frame->addView(slider);
}

void CEditorBasis::addVerticalSlider(CVerticalSlider*& out, int x, int y, int tag, int handleId,
                                     int backgroundId, bool addToFrame) {
    out = nullptr;
    CBitmap* handle = m_bitmaps.getBitmap(handleId);
    CBitmap* background = m_bitmaps.getBitmap(backgroundId);
    if (!handle || !background)
        return;
    out = new CVerticalSlider(CRect(x, y, x + handle->getWidth(), y + background->getHeight()),
                              this, tag, y, y + background->getHeight() - handle->getHeight(),
                              handle, background, CPoint{}, kBottom);
    finishAddedSlider(out, addToFrame);
}

void CEditorBasis::addHorizontalSlider(CHorizontalSlider*& out, int x, int y, int tag, int handleId,
                                       int backgroundId, bool addToFrame) {
    out = nullptr;
    CBitmap* handle = m_bitmaps.getBitmap(handleId);
    CBitmap* background = m_bitmaps.getBitmap(backgroundId);
    if (!handle || !background)
        return;
    out = new CHorizontalSlider(CRect(x, y, x + background->getWidth(), y + handle->getHeight()),
                                this, tag, x, x + background->getWidth() - handle->getWidth(),
                                handle, background, CPoint{}, kLeft);
    finishAddedSlider(out, addToFrame);
}

void CEditorBasis::addParamDisplay(CParamDisplay*& out, const CRect& area,
                                   void (*convert)(float, char*)) {
    out = new CParamDisplay(area, nullptr, 0);
    out->setFont(kNormalFontVerySmall);
    out->setStringConvert(convert);
    if (frame)
        frame->addView(out);
}

void CEditorBasis::addParamDisplay(CParamDisplay*& out, const CRect& area, int tag,
                                   bool addToFrame) {
    out = new CParamDisplay(area, nullptr, 0);
    out->setFont(kNormalFontVerySmall);
    out->setTag(tag);
    out->setStringConvert2(valueToStringCallback, out);
    if (addToFrame && frame)
        frame->addView(out);
}

void CEditorBasis::addTextEdit(CTextEdit*& out, const CRect& area, int tag) {
    out = new CTextEdit(area, this, tag, nullptr, nullptr, 0);
    out->setFont(kNormalFontVerySmall);
    out->setTextEditConvert2(textEditCallback, out);
    if (frame)
        frame->addView(out);
}
