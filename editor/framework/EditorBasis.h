#pragma once
// The framework's editor: finds the user-interface description among the module's resources,
// has it deciphered and parsed, keeps the bitmaps and the control records it names, hands the
// parameter definitions to the store, and carries the editor's life: preload at the effect's
// creation, open in the host's window, idle passes, close.
//
// Threads. Everything here runs on the host's user-interface thread, except setParameter (any
// thread the host sets a parameter on). The idle pass meets the audio thread only through the
// store's hand-over markers: it reads the meters only while a publication is pending, and marks
// its pass done at the end.
#include "editor/framework/BitmapTable.h"
#include "editor/framework/UIResourceDescriptor.h"
#include "platform/gui/AEffGUIEditor.h"
#include "platform/gui/Control.h"
#include "uidesc/ControlRecord.h"

#include <atomic>
#include <iosfwd>
#include <memory>
#include <string>
#include <thread>

class CAnimKnob;
class CHorizontalSlider;
class CKickButton;
class CKnob;
class COnOffButton;
class COpcodesBasis;
class CParamDisplay;
class CSlider;
class CTextEdit;
class CVerticalSlider;
class CViewContainer;
class XmlParser;

class CEditorBasis : public AEffGUIEditor, public CControlListener {
public:
    // Load flags of loadUIResource and parseUIDescription.
    enum LoadFlags {
        kUIBitmaps = 1,     // bitmap table, and the editor's size from the background
        kUIControls = 2,    // replace the control records
        kUIParameters = 4,  // hand the parameter definitions to the store
        kUIResetValues = 8, // with kUIParameters: values start at their defaults
    };
    static constexpr int kMaxContainers = 64;

    CEditorBasis(AudioEffect* effect, COpcodesBasis* opcodes,
                 const UIResourceDescriptor* resources);
    ~CEditorBasis() override;

    bool open(void* ptr) override;
    void close() override;
    // Open while the frame exists, also off screen (no parent window).
    bool isOpen() override { return frame != nullptr; }
    void idle() override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    // A host value for entry index, normalised; moves the controls bound to it.
    void setParameter(VstInt32 index, float value) override;

    // Once, right after the effect made the editor: the definitions go to the store at their
    // defaults and the editor learns its size. Answers 0.
    virtual int preloadResources();
    virtual void dataParameterRecalled(int /*index*/, const void* /*data*/, int /*size*/,
                                       int /*offset*/) {}
    virtual void setControlRecords(const ControlRecord* records, int count);
    virtual void hideControl(int i);
    virtual void showControl(int i);
    virtual void sampleRateChanged(float /*sampleRate*/) {}
    // Finds, deciphers and applies one description resource. Throws platform::ResourceNotFound
    // when the module has no such resource.
    virtual void loadUIResource(int resourceId, int flags);
    // Builds the controls in the open frame; true when the frame has its background.
    virtual bool createControls();
    virtual void decipher(std::istream& in, std::ostream& out);
    // Parses a deciphered description and applies what the flags ask for. On malformed text it
    // shows "Error 21" and applies nothing. Answers 0.
    int parseUIDescription(std::istream& text, int flags);

    // Begin and end of a gesture from the frame, by the control's tag: reach the host under the
    // host parameter the control is bound to, and nothing for other controls.
    void beginEdit(long tag) override;
    void endEdit(long tag) override;

    virtual void valueToString(float value, char* text, int tag);
    virtual void convertEditText(const char* input, char* output, int tag);
    virtual int getParameterOfControl(int i);
    virtual void beginControlEdit(int i);
    virtual void endControlEdit(int i);
    virtual void setParameterOffset(int offset);
    virtual void setAboutBoxCaptions(const CRect& /*a*/, const CRect& /*b*/, CColor /*color*/,
                                     int /*number*/, void* /*data*/) {}
    // Builds the control of record `index` by its type; false for "User" and unknown types.
    virtual bool createControl(int x, int y, int w, int h, int index, int parameter,
                               CBitmap* background, CBitmap* handle);

    // Factory operations for derived editors: each writes the new control (or null) into `out`,
    // takes bitmaps by resource id, listens with the editor, and adds the control to the frame
    // when built (the last ones only when addToFrame is set).
    void addOnOffButton(COnOffButton*& out, const CPoint& where, int tag, int bitmapId);
    void addOnOffButton(COnOffButton*& out, int x, int y, int tag, int bitmapId);
    void addKickButton(CKickButton*& out, const CPoint& where, int tag, int bitmapId);
    void addKickButton(CKickButton*& out, int x, int y, int tag, int bitmapId);
    void addKnob(CKnob*& out, const CRect& area, int tag, int handleId);
    void addKnob(CKnob*& out, int x, int y, int w, int h, int tag, int handleId, int backgroundId);
    void addAnimKnob(CAnimKnob*& out, const CRect& area, int tag, CBitmap* strip,
                     const CPoint& offset, bool addToFrame);
    void addVerticalSlider(CVerticalSlider*& out, int x, int y, int tag, int handleId,
                           int backgroundId, bool addToFrame);
    void addHorizontalSlider(CHorizontalSlider*& out, int x, int y, int tag, int handleId,
                             int backgroundId, bool addToFrame);
    void addParamDisplay(CParamDisplay*& out, const CRect& area, void (*convert)(float, char*));
    void addParamDisplay(CParamDisplay*& out, const CRect& area, int tag, bool addToFrame);
    void addTextEdit(CTextEdit*& out, const CRect& area, int tag);

    // Lookups by record name, without regard to case.
    CControl* findControl(const char* name) const;
    const ControlRecord* findControlRecord(const char* name) const;
    int findControlTag(const char* name) const;

    // CControlListener: a gesture's value goes to the effect.
    void valueChanged(CControl* control) override;
    long controlModifierClicked(CControl* /*control*/, long /*button*/) override { return 0; }
    void controlBeginEdit(CControl* /*control*/) override {}
    void controlEndEdit(CControl* /*control*/) override {}

    bool controlsCreated() const { return m_bControlsCreated.load(); }
    CControl* getControl(int i) const {
        return i >= 0 && i < m_nControlRecords && m_ppControls ? m_ppControls[i] : nullptr;
    }
    int getNumControlRecords() const { return m_nControlRecords; }
    const ControlRecord* getControlRecords() const { return m_pControlRecords.get(); }
    int getBackgroundId() const { return m_nBackgroundId; }
    const BitmapTable& getBitmaps() const { return m_bitmaps; }

protected:
    // The editor's rectangle from the background bitmap; empty when there is none.
    void takeSizeFromBackground();
    // loadUIResource for the preload and the opening: a missing resource counts as a description
    // that applied nothing.
    void loadUIResourceIfPresent(int resourceId, int flags);
    // The record's parameter, shifted by the offset when it is a multi-track one.
    int effectiveParameter(int record) const;
    // -1 unless the control of that tag is bound to a host parameter.
    int hostParameterOfTag(long tag) const;
    // On the editor's thread: the value into every control bound to the entry.
    void applyParameter(int index, float value);
    // The store's current value of every entry that other threads set since the last pass.
    void applyPendingParameters();
    // Forgets those entries: the opening shows every entry's current value anyway.
    void discardPendingParameters();
    // The record's tooltip as UTF-8 (at most 511 bytes and the NUL).
    std::string toolTipText(const ControlRecord& record) const;
    // The rows of the type table for the program's own controls: the control, or null with
    // *answer false when the type is one of them and builds nothing, or null with *answer
    // untouched when the type is not one of them.
    CControl* createOwnControl(ControlRecord& record, const CRect& area, const CRect& editRect,
                               int index, int parameter, CBitmap* background, CBitmap* handle,
                               bool* answer);
    void finishAddedSlider(CSlider* slider, bool addToFrame);
    // The parameter's normalised default as the control's, when the parameter is bound.
    void setDefaultOf(CControl* control, int parameter) const;
    // Displays and edit fields: the style, and the font, colours and back offset of the record.
    static long textControlStyle(const ControlRecord& record);
    void styleTextControl(CParamDisplay* d, const ControlRecord& record, CBitmap* background) const;
    // A meter of the kind the editor uses (peak-hold when m_bUsePeakMeter is set).
    CControl* makeMeter(const CRect& area, CBitmap* on, CBitmap* off, long leds, long kind);

    std::unique_ptr<XmlParser> m_pParser;
    BitmapTable m_bitmaps;
    COpcodesBasis* m_pOpcodes;
    CControl* m_pAboutBox = nullptr;
    int m_nVstParameters = 0;
    int m_nControlRecords = 0;
    int m_nParameterOffset = 0;
    // Read by setParameter on any thread.
    std::atomic<bool> m_bControlsCreated{false};
    std::unique_ptr<ControlRecord[]> m_pControlRecords;
    // By record position; the frame owns the controls.
    std::unique_ptr<CControl*[]> m_ppControls;
    CViewContainer* m_pContainers[kMaxContainers] = {};
    CColor m_fontColor{255, 255, 255, 255};
    CColor m_backColor{0, 0, 0, 255};
    int m_nBackgroundId = 0;
    bool m_bKeepBitmaps = false;
    bool m_bUsePeakMeter = false;
    bool m_bReloadRequested = false;
    bool m_bTransparency = true;
    bool m_bBitmapAlpha = true;
    bool m_bUILoaded = false;
    bool m_bHasResources = false;
    UIResourceDescriptor m_resources;

    // The thread that opened the editor: the only one that touches its views.
    std::atomic<std::thread::id> m_uiThread{};
    // Entries that other threads set since the last pass, one flag per store entry, sized with
    // the store. Only the flag waits: the pass shows the store's value, which is never older.
    int m_nPendingEntries = 0;
    std::unique_ptr<std::atomic<bool>[]> m_pPendingFlags;
    std::atomic<bool> m_bPendingAny{false};
};
