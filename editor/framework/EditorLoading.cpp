// Reading the description: the resource, the decipherment, the reader, and what is applied.
#include "editor/framework/EditorBasis.h"

#include "platform/MessageBox.h"
#include "platform/gui/Frame.h"
#include "platform/resources/ResourceTable.h"
#include "plugin/framework/OpcodesBasis.h"
#include "uidesc/DescriptionKeys.h"
#include "uidesc/StreamDecipher.h"
#include "uidesc/XmlParser.h"

#include <sstream>
#include <string>
#include <vector>

// An identifier of -1, the descriptor's default, is looked up as 65535 (-1 & 0xFFFF).
void CEditorBasis::loadUIResource(int resourceId, int flags) {
    // Only the low 16 bits of a resource identifier count.
    const auto bytes = platform::loadResource(resourceId & 0xFFFF, "BINARY");
    // Built from the byte range, so a zero byte in the ciphered data does not cut it short.
    std::istringstream cipher(std::string(bytes.begin(), bytes.end()));
    std::stringstream text;
    decipher(cipher, text);
    parseUIDescription(text, flags);
}

// Only ResourceNotFound stops here; any other exception goes on to the caller.
void CEditorBasis::loadUIResourceIfPresent(int resourceId, int flags) {
    try {
        loadUIResource(resourceId, flags);
    } catch (const platform::ResourceNotFound&) {
        // No description: the editor has no size and will not open.
    }
}

void CEditorBasis::decipher(std::istream& in, std::ostream& out) {
    StreamDecipher(kDescriptionKey.data()).decipher(in, out);
}

int CEditorBasis::parseUIDescription(std::istream& text, int flags) {
    if (!m_pParser)
        m_pParser = std::make_unique<XmlParser>();
    XmlParser& reader = *m_pParser;
    try {
        // Parsing comes before any change to the editor, so a failure leaves bitmaps, records and
        // store as they were. The answer is 0 then too, so callers cannot tell the difference.
        reader.parse(text);
    } catch (const XmlParseError&) {
        platform::showMessageBox("WKSorvane6", "Error 21");
        return 0;
    }
    // Taken even when flags is 0, so the description parsed last decides the background.
    m_nBackgroundId = reader.getBackgroundId();
    if (flags & kUIBitmaps) {
        std::vector<int> ids(static_cast<std::size_t>(reader.getNumResources()));
        reader.getResourceIds(ids.data(), static_cast<int>(ids.size()));
        m_bitmaps.releaseAll();
        m_bitmaps.build(ids.data(), static_cast<int>(ids.size()), m_nBackgroundId, m_bBitmapAlpha);
        takeSizeFromBackground();
    }
    if (flags & kUIControls) {
        std::vector<ControlRecord> records(static_cast<std::size_t>(reader.getNumControls()));
        reader.getControls(records.data(), static_cast<int>(records.size()));
        setControlRecords(records.data(), static_cast<int>(records.size()));
    }
    if ((flags & kUIParameters) && m_pOpcodes) {
        std::vector<ParameterRecord> records(static_cast<std::size_t>(reader.getNumParameters()));
        reader.getParameters(records.data(), static_cast<int>(records.size()));
        // The last argument is the reset flag inverted: flags 12 (4 + 8) pass false and start at
        // the defaults, flags 4 pass true.
        m_pOpcodes->loadDefinitions(records.data(), static_cast<int>(records.size()),
                                    !(flags & kUIResetValues));
    }
    // With the editor open, its views are rebuilt at once from the current records; otherwise
    // open() builds them later.
    if (frame) {
        frame->removeAll(true);
        createControls();
        frame->setDirty(true);
    }
    return 0;
}

int CEditorBasis::preloadResources() {
    if (!m_bHasResources) {
        m_resources.m_nFirstResourceId = m_resources.m_nUIResourceId =
            m_resources.m_nLastResourceId = -1;
        return 0;
    }
    // With first 101, last 103 and ui 102, this parses 101 to 103 with flags 0, then 102 again
    // with all four flags (15).
    for (int id = m_resources.m_nFirstResourceId; id <= m_resources.m_nLastResourceId; ++id)
        loadUIResourceIfPresent(id, 0);
    loadUIResourceIfPresent(m_resources.m_nUIResourceId,
                            kUIBitmaps | kUIControls | kUIParameters | kUIResetValues);
    // The size must be taken before the release, because without a background it would become 0 by
    // 0. open() loads the bitmaps again.
    takeSizeFromBackground();
    m_bitmaps.releaseAll();
    return 0;
}
