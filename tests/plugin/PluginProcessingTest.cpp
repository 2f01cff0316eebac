// The effect object in process, for what no host sees from outside: the floating-point control
// word its processing runs under. Denormals cost the audio path dearly, so they are flushed for
// the whole of processReplacing, and the host gets its own word back, whatever it was.
#include "plugin/product/WKSorvanePlugIn.h"

#include <gtest/gtest.h>

#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

#if defined(__SSE__)
// MXCSR: flush-to-zero is bit 15, denormals-are-zero bit 6; bits 0-5 are the sticky exception
// flags, which any arithmetic may raise.
constexpr unsigned kFlushBits = 0x8040;
constexpr unsigned kStickyFlags = 0x3F;

unsigned controlWord() {
    return _mm_getcsr();
}

// Gives the test process its own word back, however the test ends.
class ControlWordGuard {
public:
    ControlWordGuard() : m_saved(_mm_getcsr()) {}
    ~ControlWordGuard() { _mm_setcsr(m_saved); }
    ControlWordGuard(const ControlWordGuard&) = delete;
    ControlWordGuard& operator=(const ControlWordGuard&) = delete;

private:
    unsigned m_saved;
};

// Records the control word that the framework's processing entry hands to the product.
class ControlWordProbe : public WKSorvanePlugIn {
public:
    ControlWordProbe() : WKSorvanePlugIn(quietHost) {}
    void processIntern(float** inputs, float** outputs, VstInt32 sampleFrames,
                       bool accumulate) override {
        inside.push_back(controlWord());
        WKSorvanePlugIn::processIntern(inputs, outputs, sampleFrames, accumulate);
    }
    std::vector<unsigned> inside;
};
#endif

} // namespace

TEST(PluginProcessing, DenormalsAreFlushedInsideAndTheHostsControlWordComesBack) {
#if !defined(__SSE__)
    GTEST_SKIP() << "the control word is read through MXCSR";
#else
    const ControlWordGuard guard;
    std::vector<float> buffer(1000 * kMaxChannels, 1e-39f); // subnormal input
    float* io[kMaxChannels];
    for (int c = 0; c < kMaxChannels; ++c)
        io[c] = buffer.data() + 1000 * c;

    struct HostWord {
        const char* what;
        unsigned word; // every exception masked, so the engine's arithmetic cannot trap
    };
    const HostWord hostWords[] = {
        {"the default", 0x1F80},
        {"rounding down", 0x3F80},
        {"flush-to-zero only", 0x9F80},
        {"already flushing both ways", 0x9FC0},
    };
    struct Block {
        const char* what;
        bool switchOnFirst;
        VstInt32 frames;
    };
    const Block blocks[] = {
        {"before the switch-on (silence)", false, 256},
        {"an announced block", true, 256},
        {"a block longer than announced", false, 1000},
    };
    for (const HostWord& host : hostWords) {
        ControlWordProbe fx;
        ASSERT_TRUE(fx.initialize());
        fx.setBlockSize(256);
        for (const Block& b : blocks) {
            if (b.switchOnFirst)
                fx.resume();
            fx.inside.clear();
            _mm_setcsr(host.word);
            fx.processReplacing(io, io, b.frames);
            const unsigned after = controlWord();
            _mm_setcsr(0x1F80);
            EXPECT_EQ(after, host.word) << host.what << ", " << b.what;
            ASSERT_EQ(fx.inside.size(), 1u) << host.what << ", " << b.what;
            const unsigned inside = fx.inside[0];
            EXPECT_EQ(inside & kFlushBits, kFlushBits) << host.what << ", " << b.what;
            EXPECT_EQ(inside & ~(kFlushBits | kStickyFlags), host.word & ~kFlushBits)
                << "rounding and exception masks stay the host's: " << host.what;
        }
    }
#endif
}
