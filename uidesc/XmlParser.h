#pragma once
// Reads the user-interface description: parameter definitions, image resources, templates and
// the controls of the layout. The text is parsed as the content of a root element "start" that
// stays open while the reader lives, so one description may continue over several parses.
#include "platform/xml/ExpatParser.h"
#include "uidesc/ControlRecord.h"
#include "uidesc/ParameterRecord.h"
#include "uidesc/ResourceRecord.h"
#include "uidesc/TemplateRecord.h"

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The parser's message, " at line " and the line number.
class XmlParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Records without a style come first, then ascending styles.
bool parameterStyleLess(const ParameterRecord& a, const ParameterRecord& b);

class XmlParser : public platform::ExpatParser {
public:
    // The editor keeps its containers in a table of this many entries; identifiers start at 1.
    static constexpr int kMaxContainers = 64;
    // A parameter makes at most this many tracks (itself and its numbered copies).
    static constexpr int kMaxTracks = 128;
    // Bytes handed to the event parser at a time.
    static constexpr int kPieceSize = 512;

    XmlParser();
    ~XmlParser() override;

    // Empties the control list and reads the stream up to its end or its first NUL byte. Throws
    // XmlParseError on malformed text; what was read before stays, and the next parse starts
    // from a fresh event parser.
    void parse(std::istream& in);

    int getNumParameters() const { return static_cast<int>(m_parameters.size()); }
    int getNumControls() const { return static_cast<int>(m_controls.size()); }
    int getNumResources() const { return static_cast<int>(m_resources.size()); }
    // Copy the first count records; count must not exceed the matching getNum operation.
    void getParameters(ParameterRecord* out, int count) const;
    void getControls(ControlRecord* out, int count) const;
    // Writes the identifiers of the first count resources (fewer when there are fewer).
    void getResourceIds(int* ids, int count) const;
    // The identifier of the resource named by the last template background; -1 when none is.
    int getBackgroundId() const;

    // Decodes the tooltip escapes in place and sizes the tooltip box.
    void decodeToolTip(ControlRecord& record) const;

protected:
    void startElement(const char* name, const char** attributes) override;
    void endElement(const char* name) override;

private:
    void openRoot();
    // A fresh event parser with only the root open.
    void restart();
    void readEncoding(const char** attributes);
    void readParameter(const char** attributes);
    void readResource(const char* element, const char** attributes);
    void readTemplate(const char** attributes);
    void readControl(const char* element, const char** attributes);
    void insertParameter(const ParameterRecord& record);
    // Position in the list, or -1.
    int findParameter(std::string_view name) const;
    int findResourceId(std::string_view name) const;

    std::string m_strBackground;
    std::vector<std::string> m_elementStack;
    std::vector<ControlRecord> m_controls;
    std::vector<ParameterRecord> m_parameters;
    std::vector<ResourceRecord> m_resources;
    std::vector<TemplateRecord> m_templates;
    ParameterRecord m_defaultParameter;
    int m_nDepth = 0;
    int m_nContainer = -1;
    int m_nContainerCount = 0;
    int m_nCharWidth[256];
};
