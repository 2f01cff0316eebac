#pragma once
// A minimal host for tests: loads a VST 2.4 module by path and talks to it only through its entry,
// the dispatcher and the process pointers, as a real host does.
#include "platform/vst/VstAbi.h"

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct HostLog {
    std::mutex mutex;
    std::vector<std::pair<VstInt32, float>> automated; // (index, value) per audioMasterAutomate
    std::vector<VstInt32> opcodes;                     // every callback opcode
    VstIntPtr version = 2400;                          // answer to audioMasterVersion
};

// One log per process is enough: tests run one host at a time in each thread that matters.
inline HostLog& hostLog() {
    static HostLog log;
    return log;
}

extern "C" inline VstIntPtr testHostCallback(AEffect* /*effect*/, VstInt32 opcode, VstInt32 index,
                                             VstIntPtr /*value*/, void* /*ptr*/, float opt) {
    HostLog& log = hostLog();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.opcodes.push_back(opcode);
    switch (opcode) {
    case audioMasterVersion:
        return log.version;
    case audioMasterAutomate:
        log.automated.emplace_back(index, opt);
        return 0;
    default:
        return 0;
    }
}

class VstModule {
public:
    explicit VstModule(const std::string& path) {
        m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            throw std::runtime_error(dlerror());
        m_entry = reinterpret_cast<VstPluginMainProc>(dlsym(m_handle, "VSTPluginMain"));
        if (!m_entry)
            throw std::runtime_error("no VSTPluginMain");
    }
    ~VstModule() { dlclose(m_handle); }
    VstModule(const VstModule&) = delete;
    VstModule& operator=(const VstModule&) = delete;

    void* symbol(const char* name) const { return dlsym(m_handle, name); }
    AEffect* create(audioMasterCallback host = testHostCallback) const { return m_entry(host); }

private:
    void* m_handle = nullptr;
    VstPluginMainProc m_entry = nullptr;
};

// An effect instance as a host holds it; closes it on destruction.
class HostedEffect {
public:
    explicit HostedEffect(const VstModule& module) : m_effect(module.create()) {
        if (!m_effect)
            throw std::runtime_error("module made no effect");
    }
    ~HostedEffect() {
        if (m_effect)
            dispatch(effClose);
    }
    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    AEffect* operator->() const { return m_effect; }
    AEffect* get() const { return m_effect; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f) const {
        return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
    }
    // The usual start: open, rate, block size, switch on.
    void start(float rate = 44100.0f, VstInt32 block = 512) const {
        dispatch(effOpen);
        dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        dispatch(effSetBlockSize, 0, block);
        dispatch(effMainsChanged, 0, 1);
    }
    void process(float** in, float** out, VstInt32 n) const {
        m_effect->processReplacing(m_effect, in, out, n);
    }
    // Text request into a buffer with guard bytes on both sides; fails the caller's check through
    // the returned flag when anything past `room` bytes was written.
    std::string text(VstInt32 opcode, VstInt32 index, std::size_t room, bool* guardsIntact) const {
        constexpr std::size_t kGuard = 64;
        std::vector<char> buffer(room + 2 * kGuard, '\x5A');
        dispatch(opcode, index, 0, buffer.data() + kGuard);
        bool intact = true;
        for (std::size_t i = 0; i < kGuard; ++i)
            intact = intact && buffer[i] == '\x5A' && buffer[kGuard + room + i] == '\x5A';
        if (guardsIntact)
            *guardsIntact = intact;
        return std::string(buffer.data() + kGuard, strnlen(buffer.data() + kGuard, room));
    }

private:
    AEffect* m_effect;
};

} // namespace testing_support
