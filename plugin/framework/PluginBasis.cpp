#include "plugin/framework/PluginBasis.h"

#include "platform/MessageBox.h"
#include "plugin/framework/OpcodesBasis.h"

#include <cstdio>
#include <string>

namespace {
// The library and framework versions this framework was built against.
constexpr standardLib::LibraryVersion kExpectedStandardLib{2007, 10, 15, 0};
} // namespace

// An exact match of the whole version, not a test for compatible ones.
bool isPluginLibVersion(const standardLib::LibraryVersion& v) {
    return v == kPluginLibVersion;
}

void assertBox(bool condition, const char* text, const char* caption) {
    if (!condition)
        platform::showMessageBox(caption ? caption : "Assertion", text);
}

CPluginBasis::CPluginBasis(audioMasterCallback host, int numInputs, int numOutputs,
                           VstInt32 uniqueID, int numVstParameters, int numProgramParameters,
                           int programCount)
    : AudioEffectX(host, programCount, numVstParameters), m_nVstParameters(numVstParameters),
      m_nProgramParameters(numProgramParameters), m_nPrograms(programCount),
      m_nProgramNameIndex(numProgramParameters), m_nInputChannels(numInputs),
      m_nOutputChannels(numOutputs) {
    setUniqueID(uniqueID);
    setNumInputs(numInputs);
    setNumOutputs(numOutputs);
    canProcessReplacing();
    programsAreChunks();
    curProgram = 0;

    checkStandardLibVersion(kExpectedStandardLib);

    allocateArrangement(&m_pInputArrangement, numInputs);
    allocateArrangement(&m_pOutputArrangement, numOutputs);
    for (VstSpeakerArrangement* a : {m_pInputArrangement, m_pOutputArrangement})
        if (a)
            a->type = kSpeakerArrStereo;
}

void CPluginBasis::checkStandardLibVersion(const standardLib::LibraryVersion& expected) {
    char message[128];
    std::snprintf(message, sizeof message, "Please check version: %s",
                  standardLib::formatVersion(expected).c_str());
    assertBox(standardLib::isVersionSupported(expected), message, "StandardLib");
}

CPluginBasis::~CPluginBasis() {
    deallocateArrangement(&m_pInputArrangement);
    deallocateArrangement(&m_pOutputArrangement);
}

// createComponents returns nothing, so the presence of the store is the only sign of success. It
// cannot be called from the constructor, where a virtual call would not reach the product's class.
bool CPluginBasis::initialize() {
    createComponents();
    return m_pOpcodes != nullptr;
}

bool CPluginBasis::getVendorString(char* text) {
    vst_strncpy(text, "Ostrel International", kVstMaxVendorStrLen - 1);
    return true;
}

VstIntPtr CPluginBasis::vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* /*ptrArg*/,
                                       float floatArg) {
    // Four characters packed with the first one in the top byte, which gives 0x73744341 here and
    // 0x57686565 below.
    constexpr VstInt32 kWheelIndex = ('s' << 24) | ('t' << 16) | ('C' << 8) | 'A';
    constexpr VstIntPtr kWheelValue = ('W' << 24) | ('h' << 16) | ('e' << 8) | 'e';
    if (editor && lArg == kWheelIndex && lArg2 == kWheelValue)
        return editor->onWheel(floatArg) ? 1 : 0;
    return 0;
}
