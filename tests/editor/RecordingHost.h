#pragma once
// A host that records the edits it is told of: begin, automate and end, by opcode and entry.
#include "platform/vst/VstAbi.h"

#include <ostream>
#include <vector>

namespace recording_host {

struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    bool operator==(const HostCall&) const = default;
};

inline void PrintTo(const HostCall& c, std::ostream* os) {
    *os << "{opcode " << c.opcode << ", index " << c.index << "}";
}

inline std::vector<HostCall> g_calls;

inline VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float) {
    if (opcode == audioMasterAutomate || opcode == audioMasterBeginEdit ||
        opcode == audioMasterEndEdit)
        g_calls.push_back({opcode, index});
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Runs of automation of one entry fold into one call: begin, automate..., end is what counts.
inline std::vector<HostCall> takeCalls() {
    std::vector<HostCall> folded;
    for (const HostCall& c : g_calls)
        if (folded.empty() || c.opcode != audioMasterAutomate || !(folded.back() == c))
            folded.push_back(c);
    g_calls.clear();
    return folded;
}

} // namespace recording_host
