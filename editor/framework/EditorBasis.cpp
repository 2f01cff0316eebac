/*
 * Carries an editor from construction to closing around one pointer, frame, which is non-null only
 * while the editor is open. open() loads the description, sizes the rectangle from the background
 * bitmap, and only then makes the frame and its controls; close() takes them down again. In
 * between, idle() copies changed store entries into the controls through two arrays with the same
 * index, m_pControlRecords and m_ppControls, which setControlRecords() replaces together.
 */
#include "editor/framework/EditorBasis.h"

#include "platform/gui/Frame.h"
#include "plugin/framework/OpcodesBasis.h"
#include "plugin/framework/PluginBasis.h"
#include "uidesc/XmlParser.h"

CEditorBasis::CEditorBasis(AudioEffect* effectObject, COpcodesBasis* opcodes,
                           const UIResourceDescriptor* resources)
    : AEffGUIEditor(effectObject), m_pOpcodes(opcodes) {
    m_bitmaps.clear();
    if (resources) {
        m_bHasResources = true;
        m_resources = *resources;
    }
    rect = ERect{};
    if (m_pOpcodes) {
        // The flags are sized once, here, so the store must already know its number of entries.
        m_nPendingEntries = m_pOpcodes->getNumOpcodes();
        m_pPendingFlags =
            std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(m_nPendingEntries));
    }
    if (effect)
        effect->setEditor(this);
}

// The store may be gone already: the effect deletes it before its editor.
CEditorBasis::~CEditorBasis() {
    if (m_bHasResources && m_bKeepBitmaps)
        m_bitmaps.releaseAll();
}

bool CEditorBasis::open(void* ptr) {
    if (frame)
        return true; // already open: hosts sometimes ask twice
    if (m_bHasResources) {
        // The control records are read again at each opening, which also empties the slots of the
        // last one. Bitmaps are skipped only when an earlier opening loaded and kept them.
        int flags = kUIBitmaps | kUIControls;
        if (m_bKeepBitmaps && m_bUILoaded)
            flags = kUIControls;
        loadUIResourceIfPresent(m_resources.m_nUIResourceId, flags);
        if (m_bKeepBitmaps)
            m_bUILoaded = true;
    }
    takeSizeFromBackground();
    // Without a background there is nothing to size the window by, let alone draw.
    if (!m_bitmaps.getBackgroundBitmap()) {
        if (!m_bKeepBitmaps)
            m_bitmaps.releaseAll();
        return false;
    }
    AEffGUIEditor::open(ptr);
    m_uiThread.store(std::this_thread::get_id());
    // The load above ran with frame still null, so parseUIDescription() built no controls;
    // createControls() needs the frame made here.
    frame = new CFrame(CRect(0, 0, rect.right, rect.bottom), ptr, this);
    frame->setTransparency(m_bTransparency);
    createControls();
    return true;
}

void CEditorBasis::close() {
    if (!frame) {
        m_bControlsCreated = false;
        return;
    }
    // A control taken out by hideControl() is no longer a child of the frame. Putting it back
    // first lets the deletion of the frame destroy it too; otherwise it would leak.
    for (int i = 0; i < m_nControlRecords; ++i)
        if (m_ppControls && m_ppControls[i])
            showControl(i);
    m_bControlsCreated = false;
    if (!m_bKeepBitmaps)
        m_bitmaps.releaseAll();
    delete frame;
    frame = nullptr;
    m_pAboutBox = nullptr;
    for (auto*& container : m_pContainers)
        container = nullptr;
    AEffGUIEditor::close();
}

void CEditorBasis::idle() {
    if (!m_bControlsCreated || !m_pOpcodes || !frame)
        return;
    applyPendingParameters();
    COpcodesBasis& store = *m_pOpcodes;
    store.raiseGuiBusy();
    // The polled controls show meters: read them only while a publication is pending.
    if (store.hasPublication()) {
        for (int j = 0; j < m_nControlRecords; ++j) {
            const ControlRecord& record = m_pControlRecords[j];
            CControl* control = m_ppControls[j];
            if (!record.m_bPolled || record.parameter < 0 || !control ||
                !store.isChanged(record.parameter))
                continue;
            // Either read clears the change mark, so the control is set again only after a new
            // change. An entry of style 0 without m_bNormalized is neither read nor cleared.
            if (record.m_bNormalized)
                control->setValue(store.getNormalizedAndClear(record.parameter));
            else if (store.getStyle(record.parameter) != 0)
                control->setValue(store.getValueAndClear(record.parameter));
        }
    }
    AEffGUIEditor::idle();
    store.lowerGuiBusy();
    store.setGuiIdleDone();
}

void CEditorBasis::setControlRecords(const ControlRecord* records, int count) {
    m_nControlRecords = records ? std::max(0, count) : 0;
    m_pControlRecords =
        std::make_unique<ControlRecord[]>(static_cast<std::size_t>(m_nControlRecords));
    m_ppControls = std::make_unique<CControl*[]>(static_cast<std::size_t>(m_nControlRecords));
    for (int i = 0; i < m_nControlRecords; ++i) {
        m_pControlRecords[i] = records[i];
        // Whatever the caller passed in these two fields is overwritten: idle() skips a record
        // until its m_bPolled is set afterwards.
        m_pControlRecords[i].m_bNormalized = 1;
        m_pControlRecords[i].m_bPolled = 0;
        m_ppControls[i] = nullptr;
    }
}

void CEditorBasis::hideControl(int i) {
    if (!frame || i < 0 || i >= m_nControlRecords || !m_ppControls[i])
        return;
    // The false keeps the control alive, since its slot still points to it and showControl() adds
    // the same object back.
    if (frame->isChild(m_ppControls[i]))
        frame->removeView(m_ppControls[i], false);
}

void CEditorBasis::showControl(int i) {
    if (!frame || i < 0 || i >= m_nControlRecords || !m_ppControls[i])
        return;
    if (!frame->isChild(m_ppControls[i])) {
        frame->addView(m_ppControls[i]);
        m_ppControls[i]->setDirty(true);
    }
}

void CEditorBasis::takeSizeFromBackground() {
    const CBitmap* background = m_bitmaps.getBackgroundBitmap();
    rect.top = 0;
    rect.left = 0;
    // A background 640 wide and 480 high gives right = 640 and bottom = 480; without one the
    // rectangle is 0 by 0.
    rect.bottom = static_cast<VstInt16>(background ? background->getHeight() : 0);
    rect.right = static_cast<VstInt16>(background ? background->getWidth() : 0);
}
