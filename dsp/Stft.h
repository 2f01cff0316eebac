#pragma once
// Windowed short-time analysis with overlap-add synthesis, hop by hop.
#include "dsp/Buffer.h"
#include "dsp/Fft.h"

#include <array>
#include <memory>

namespace standardLib {

class CStft {
public:
    enum WindowType { kRectangular = 0, kHann = 1, kHamming = 2, kBlackman = 3 };

    // A pad of -1 stands for N/4. Throws std::invalid_argument for a configuration whose frame
    // does not fit (N not a valid transform size, negative pads, a window shorter than 2
    // samples or an odd one, 4 x hop > N, unknown window type, channel counts below 1) and
    // std::bad_alloc when memory runs out.
    CStft(int nInputs, int nOutputs, int N, int windowType, int padFront = -1, int padBack = -1);
    ~CStft();
    CStft(const CStft&) = delete;
    CStft& operator=(const CStft&) = delete;

    // frames[c]: hop new samples of input channel c. re[c] (N floats) and im[c] (N/2 + 1
    // floats) receive the half spectrum of the newest frame. Answers 0.
    int analyze(float** frames, float** re, float** im);
    // re[c], im[c]: the half spectrum of output channel c, left as it is; frames[c] receives hop
    // output samples. Answers 0.
    int synthesize(float** frames, float** re, float** im);
    // Back to the state right after construction.
    void reset();

    int getSize() const { return m_nSize; }
    int getHop() const { return m_nHop; }
    int getWindowLength() const { return m_nWindowLength; }
    // Input-to-output delay for an unchanged spectrum: padFront + hop.
    int getLatency() const { return m_nPadFront + m_nHop; }

private:
    // Read positions back to offset j x hop of each slot's buffer.
    void rewindOverlap();
    // Input channel c's frame into f: its last hop and in, windowed and padded; in becomes the
    // last hop.
    void windowFrame(int c, const float* in, float* f);
    // Output channel c's hop from its four slots into out; its oldest slot becomes slot 0.
    void overlapAdd(int c, float* out);

    int m_nSize = 0;
    int m_nInputs = 0;
    int m_nOutputs = 0;
    int m_nPadFront = 0;
    int m_nPadBack = 0;
    int m_nWindowLength = 0;
    int m_nHop = 0;
    // The hop each input channel received last.
    CBuffer2D<float> m_ppfHistory;
    // Backing rows of the overlap buffers, 4 x nOutputs of N floats; the slots only point at
    // them, so rotating the slots moves no samples.
    CBuffer2D<float> m_overlapStore;
    // Slot j, output channel c: the frame synthesised j calls ago (slot 0 the newest) and the
    // place in it that the next output hop starts from, j x hop.
    std::array<std::unique_ptr<float*[]>, 4> m_ppfOverlap;
    std::array<std::unique_ptr<float*[]>, 4> m_ppfOverlapRead;
    // Analysis window of M floats, already divided by N: the forward transform is unscaled and
    // synthesis multiplies by N again.
    std::unique_ptr<float[]> m_pfWindow;
    CFft<float> m_fft;
};

} // namespace standardLib
