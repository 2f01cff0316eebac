/*
 * Expands a key of up to 256 bits into twelve schedule entries and uses them to decipher single
 * 16-byte blocks. The key setup loads the key words into an Octave and runs it forward twice per
 * entry; block decryption only reads the finished schedule, so one schedule can serve many blocks.
 * Both treat words as big-endian values, and all sums wrap modulo 2^32.
 */
#include "uidesc/Cast256.h"

#include "uidesc/Cast256Rounds.h"

namespace {

using cast256::f1;
using cast256::f2;
using cast256::f3;

constexpr std::uint32_t kMaskStart = 0x5A827999u; // 2^30 * sqrt(2)
constexpr std::uint32_t kMaskStep = 0x6ED9EBA1u;  // 2^30 * sqrt(3)
constexpr std::uint32_t kRotationStart = 19;
constexpr std::uint32_t kRotationStep = 17;

// The key schedule's running state: the eight key words A..H and the next masking and rotation
// values.
struct Octave {
    std::uint32_t k[8]; // A, B, C, D, E, F, G, H
    std::uint32_t tm = kMaskStart;
    std::uint32_t tr = kRotationStart;

    // Each round function takes the next Tm and Tr in the order of use.
    std::uint32_t next1(std::uint32_t d) { return step(d, 1); }
    std::uint32_t next2(std::uint32_t d) { return step(d, 2); }
    std::uint32_t next3(std::uint32_t d) { return step(d, 3); }

    void forward() {
        enum { A, B, C, D, E, F, G, H };
        // Each line reads the word that the line before it has just changed, so the order is
        // fixed: the chain runs from G down to A and ends at H.
        k[G] ^= next1(k[H]);
        k[F] ^= next2(k[G]);
        k[E] ^= next3(k[F]);
        k[D] ^= next1(k[E]);
        k[C] ^= next2(k[D]);
        k[B] ^= next3(k[C]);
        k[A] ^= next1(k[B]);
        k[H] ^= next2(k[A]);
    }

private:
    std::uint32_t step(std::uint32_t d, int kind) {
        // The current pair is taken before advancing, so the first call uses the start values. The
        // rotation then runs 19, 4, 21, since (19 + 17) & 31 = 4.
        const std::uint32_t km = tm;
        const std::uint32_t kr = tr;
        tm += kMaskStep;
        tr = (tr + kRotationStep) & 31;
        return kind == 1 ? f1(d, kr, km) : kind == 2 ? f2(d, kr, km) : f3(d, kr, km);
    }
};

// Turns a word with the first key byte lowest into its big-endian value: 0x44332211 becomes
// 0x11223344.
std::uint32_t byteSwap(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// C ^= f1(D), B ^= f2(C), A ^= f3(B), D ^= f1(A).
inline void quadRound(std::uint32_t* w, const Cast256KeySchedule::QuadRound& q) {
    w[2] ^= f1(w[3], q.kr[0], q.km[0]);
    w[1] ^= f2(w[2], q.kr[1], q.km[1]);
    w[0] ^= f3(w[1], q.kr[2], q.km[2]);
    w[3] ^= f1(w[0], q.kr[3], q.km[3]);
}

// The inverse of quadRound.
inline void reverseQuadRound(std::uint32_t* w, const Cast256KeySchedule::QuadRound& q) {
    // Undoes the steps last to first. Each XOR cancels because its round function reads the same
    // word value as when it was applied.
    w[3] ^= f1(w[0], q.kr[3], q.km[3]);
    w[0] ^= f3(w[1], q.kr[2], q.km[2]);
    w[1] ^= f2(w[2], q.kr[1], q.km[1]);
    w[2] ^= f1(w[3], q.kr[0], q.km[0]);
}

} // namespace

void cast256SetKey(const std::uint32_t* key, std::uint32_t keyBits, Cast256KeySchedule& schedule) {
    Octave o{};
    o.tm = kMaskStart;
    o.tr = kRotationStart;
    std::uint32_t words = keyBits / 32;
    // Keeps the copy inside the eight words of o.k.
    if (words > 8)
        words = 8;
    for (std::uint32_t i = 0; i < words; ++i)
        o.k[i] = byteSwap(key[i]);

    // o is not reset between entries, so its mask and rotation sequence runs on through 12 * 2 * 8
    // = 192 steps.
    for (auto& entry : schedule.entry) {
        o.forward();
        o.forward();
        enum { A, B, C, D, E, F, G, H };
        entry.kr[0] = o.k[A];
        entry.kr[1] = o.k[C];
        entry.kr[2] = o.k[E];
        entry.kr[3] = o.k[G];
        entry.km[0] = o.k[H];
        entry.km[1] = o.k[F];
        entry.km[2] = o.k[D];
        entry.km[3] = o.k[B];
    }
}

void cast256DecryptBlock(const std::uint8_t* in, std::uint8_t* out,
                         const Cast256KeySchedule& schedule) {
    std::uint32_t w[4];
    for (int i = 0; i < 4; ++i)
        w[i] = cast256::loadBigEndian(in + 4 * i);

    // Encryption with the schedule reversed.
    const auto& e = schedule.entry;
    // Encryption ends with six reverse quad-rounds, which quadRound undoes; its six forward ones
    // are undone by reverseQuadRound.
    quadRound(w, e[11]);
    quadRound(w, e[10]);
    quadRound(w, e[9]);
    quadRound(w, e[8]);
    quadRound(w, e[7]);
    quadRound(w, e[6]);
    reverseQuadRound(w, e[5]);
    reverseQuadRound(w, e[4]);
    reverseQuadRound(w, e[3]);
    reverseQuadRound(w, e[2]);
    reverseQuadRound(w, e[1]);
    reverseQuadRound(w, e[0]);

    for (int i = 0; i < 4; ++i)
        cast256::storeBigEndian(w[i], out + 4 * i);
}
