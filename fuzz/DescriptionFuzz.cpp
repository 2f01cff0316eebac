// Fuzzes the description pipeline: enciphered bytes -> decipherment -> reader -> accessors. Each
// input is tried twice: as the text the build would encipher (so the reader sees structured
// XML), and as the stored bytes themselves.
#include "tools/encipher/Cast256Encipher.h"
#include "uidesc/DescriptionKeys.h"
#include "uidesc/StreamDecipher.h"
#include "uidesc/XmlParser.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

template <std::size_t N>
bool terminated(const char (&text)[N]) {
    return std::memchr(text, '\0', N) != nullptr;
}

void parseOnce(XmlParser& reader, const std::string& text) {
    std::istringstream in(text);
    try {
        reader.parse(in);
    } catch (const XmlParseError&) {
        // Malformed text is expected; what matters is what the reader holds afterwards.
    }
}

void readThrough(const std::uint8_t* data, std::size_t size) {
    std::istringstream cipher(std::string(reinterpret_cast<const char*>(data), size));
    std::stringstream text;
    StreamDecipher(kDescriptionKey.data()).decipher(cipher, text);
    check(text.str().size() == (size + 15) / 16 * 16);

    // The editor parses the same description again at every opening.
    XmlParser reader;
    for (int pass = 0; pass < 2; ++pass) {
        parseOnce(reader, text.str());

        std::vector<ParameterRecord> params(static_cast<std::size_t>(reader.getNumParameters()));
        reader.getParameters(params.data(), reader.getNumParameters());
        std::vector<ControlRecord> controls(static_cast<std::size_t>(reader.getNumControls()));
        reader.getControls(controls.data(), reader.getNumControls());
        std::vector<int> ids(static_cast<std::size_t>(reader.getNumResources()));
        reader.getResourceIds(ids.data(), reader.getNumResources());
        (void)reader.getBackgroundId();

        const int numParams = reader.getNumParameters();
        for (const ParameterRecord& p : params) {
            check(p.m_nIndex >= -1 && p.m_nIndex < numParams);
            check(terminated(p.name) && terminated(p.friendlyName) && terminated(p.label) &&
                  terminated(p.locale));
        }
        for (const ControlRecord& c : controls) {
            check(c.m_nContainer >= -1 && c.m_nContainer < XmlParser::kMaxContainers);
            check(c.parameter >= -1 && c.parameter < numParams);
            check(c.iControlTag >= 0 && c.iControlTag <= reader.getNumControls() * 2 + 1);
            check(terminated(c.name) && terminated(c.ToolTip) && terminated(c.m_szType) &&
                  terminated(c.group) && terminated(c.style) && terminated(c.fgColor) &&
                  terminated(c.bgColor) && terminated(c.ButtonText));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> cipher =
        encipherEcb(std::vector<std::uint8_t>(data, data + size), kDescriptionKey.data());
    readThrough(cipher.data(), cipher.size());
    readThrough(data, size);
    return 0;
}
