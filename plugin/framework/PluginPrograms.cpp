/*
 * Keeps all programs in one block of memory whose bytes double as the host's chunks. initPrograms
 * lays the block out and must run first; until then the other operations find it empty and do
 * nothing. storeProgram writes the live values into a program as big-endian words, and
 * recallProgram converts them back and sends them through the store. The live values belong to
 * curProgram, so they are stored before a program change or a save and recalled after a chunk is
 * loaded.
 */
#include "plugin/framework/PluginBasis.h"

#include "plugin/framework/OpcodesBasis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// A bank in chunk layout as hexadecimal text; empty: the programs start from the store's values.
constexpr const char kDefaultBankHex[] = "";

// The first byte in memory of a 16-bit 1 is 1 on a little-endian machine and 0 on a big-endian
// one.
bool isLittleEndian() {
    const std::uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

} // namespace

// The swap is its own inverse, so it serves both saving and recalling. On a little-endian machine
// 1.0f lies in memory as 00 00 80 3F and becomes 3F 80 00 00.
void CPluginBasis::swap32(void* word) {
    if (!isLittleEndian())
        return;
    auto* b = static_cast<unsigned char*>(word);
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
}

// A block whose size is not a multiple of 4 keeps its byte order entirely, both when stored and
// when recalled.
void CPluginBasis::swap32Array(void* data, VstInt32 bytes) {
    if (bytes < 0 || bytes % 4 != 0)
        return;
    auto* b = static_cast<unsigned char*>(data);
    for (VstInt32 i = 0; i < bytes; i += 4)
        swap32(b + i);
}

// Does not check the program number; callers do that first. The product is formed in size_t so
// that it cannot overflow an int.
unsigned char* CPluginBasis::programBytes(VstInt32 program) {
    return m_programMemory.data() +
           static_cast<std::size_t>(program) * static_cast<std::size_t>(m_nProgramSize);
}

char* CPluginBasis::programName(VstInt32 program) {
    return reinterpret_cast<char*>(programBytes(program) + m_nProgramSize - m_nProgramNameSize);
}

// Entries of 4, 4 and 16 bytes get the offsets 0, 4 and 8; with the 64-byte name a program then
// takes 88 bytes. Calling this again replaces the memory, so pointers handed out by getChunk
// become invalid.
void CPluginBasis::initPrograms() {
    m_entryOffsets.clear();
    int size = 0;
    for (int k = 0; k < m_nProgramParameters; ++k) {
        m_entryOffsets.push_back(size);
        size += m_pOpcodes ? m_pOpcodes->getDataSize(k) : 4;
    }
    m_nProgramSize = size + m_nProgramNameSize;
    m_programMemory.assign(
        static_cast<std::size_t>(m_nProgramSize) * static_cast<std::size_t>(m_nPrograms), 0);
    for (VstInt32 p = 0; p < m_nPrograms; ++p) {
        // Each program starts from the store's current values. The default bank comes afterwards,
        // so that it can replace both values and names.
        storeProgram(p);
        char name[64];
        std::snprintf(name, sizeof name, "Init %d", p + 1);
        vst_strncpy(programName(p), name, static_cast<std::size_t>(m_nProgramNameSize - 1));
    }
    loadDefaultBank();
    if (editor)
        setProgram(0);
}

void CPluginBasis::storeProgram(VstInt32 program) {
    if (!m_pOpcodes || program < 0 || program >= m_nPrograms || m_programMemory.empty())
        return;
    unsigned char* bytes = programBytes(program);
    for (int k = 0; k < m_nProgramParameters; ++k) {
        unsigned char* slot = bytes + m_entryOffsets[static_cast<std::size_t>(k)];
        if (m_pOpcodes->isDataParameter(k)) {
            const int size = m_pOpcodes->getDataSize(k);
            m_pOpcodes->getData(k, slot, size, 0, static_cast<std::size_t>(size));
            swap32Array(slot, size);
        } else {
            // getParameter gives host parameters normalised and the others in plain units, the
            // same form setParameter expects on recall. The copy through memcpy puts no alignment
            // demand on the slot.
            const float value = getParameter(k);
            std::memcpy(slot, &value, 4);
            swap32(slot);
        }
    }
}

float CPluginBasis::readProgramValue(int entry, const unsigned char* slot) const {
    unsigned char word[4];
    std::memcpy(word, slot, 4);
    swap32(word);
    float value;
    std::memcpy(&value, word, 4);
    // Chunks come from outside: a value that is not finite becomes the default, and host
    // parameters stay inside the normalised range.
    if (entry < m_nVstParameters) {
        // This test must come before the clamp, which would let a NaN through. An infinite value
        // also becomes the default, while 1.5 simply becomes 1.
        if (!std::isfinite(value))
            value = m_pOpcodes->getNormalizedDefault(entry);
        return std::clamp(value, 0.0f, 1.0f);
    }
    return std::isfinite(value) ? value : m_pOpcodes->getRecord(entry).m_fDefault;
}

void CPluginBasis::recallProgram(VstInt32 program) {
    if (!m_pOpcodes || program < 0 || program >= m_nPrograms || m_programMemory.empty())
        return;
    const unsigned char* bytes = programBytes(program);
    // The counter marks the whole loop as a recall. Each raise needs its matching lower, so an
    // early return must not be added in between.
    m_pOpcodes->raiseRecallBusy();
    // The program's bytes stay big-endian: values are converted on the way out.
    for (int k = 0; k < m_nProgramParameters; ++k) {
        const unsigned char* slot = bytes + m_entryOffsets[static_cast<std::size_t>(k)];
        if (m_pOpcodes->isDataParameter(k)) {
            const int size = m_pOpcodes->getDataSize(k);
            // The block is swapped in a copy because the program memory has to stay big-endian for
            // the next save.
            std::vector<unsigned char> native(slot, slot + size);
            swap32Array(native.data(), size);
            m_pOpcodes->setData(k, native.data(), size, 0, native.size());
        } else {
            setParameter(k, readProgramValue(k, slot));
        }
    }
    m_pOpcodes->lowerRecallBusy();
}

void CPluginBasis::setProgram(VstInt32 program) {
    if (program < 0 || program >= m_nPrograms)
        return;
    // Saves edits to the program being left, which the recall would otherwise overwrite.
    // curProgram changes last because it names the program that the live values belong to.
    storeProgram(curProgram);
    recallProgram(program);
    curProgram = program;
}

void CPluginBasis::setProgramName(char* name) {
    if (!name || m_programMemory.empty())
        return;
    char* dst =
        reinterpret_cast<char*>(programBytes(curProgram) + m_nProgramSize - m_nProgramNameSize);
    // Clearing the whole field keeps the tail of a longer old name out of saved chunks.
    std::memset(dst, 0, static_cast<std::size_t>(m_nProgramNameSize));
    vst_strncpy(dst, name, static_cast<std::size_t>(m_nProgramNameSize - 1));
}

void CPluginBasis::getProgramName(char* name) {
    getProgramNameOf(name, curProgram);
}

void CPluginBasis::getProgramNameOf(char* text, VstInt32 program) {
    if (!text)
        return;
    if (program < 0 || program >= m_nPrograms || m_programMemory.empty()) {
        text[0] = '\0';
        return;
    }
    const char* name =
        reinterpret_cast<const char*>(programBytes(program) + m_nProgramSize - m_nProgramNameSize);
    vst_strncpy(text, name, static_cast<std::size_t>(m_nProgramNameSize - 1));
}

VstInt32 CPluginBasis::getChunk(void** data, bool isPreset) {
    if (!data || m_programMemory.empty())
        return 0;
    // Brings the current program up to date with the live values before it is handed out. The host
    // receives a pointer into the effect's own memory, not a copy to free.
    storeProgram(curProgram);
    *data = isPreset ? programBytes(curProgram) : programBytes(0);
    return isPreset ? m_nProgramSize : m_nProgramSize * m_nPrograms;
}

VstInt32 CPluginBasis::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
    if (!data || m_programMemory.empty())
        return 0;
    // Only the exact size is accepted, since the layout carries no sizes of its own: with 16
    // programs of 88 bytes a bank must have 1408 bytes.
    const VstInt32 expected = isPreset ? m_nProgramSize : m_nProgramSize * m_nPrograms;
    if (byteSize != expected)
        return 0;
    unsigned char* target = isPreset ? programBytes(curProgram) : programBytes(0);
    std::memcpy(target, data, static_cast<std::size_t>(byteSize));
    // Names from outside always end inside their 64 bytes.
    for (VstInt32 p = 0; p < m_nPrograms; ++p)
        programName(p)[m_nProgramNameSize - 1] = '\0';
    // Makes the loaded values live. Without this, the next storeProgram would overwrite the loaded
    // current program with the old ones.
    recallProgram(curProgram);
    return 0;
}

void CPluginBasis::loadDefaultBank() {
    const std::size_t bankBytes =
        static_cast<std::size_t>(m_nProgramSize) * static_cast<std::size_t>(m_nPrograms);
    // The text must hold exactly two digits per byte of this layout, so a bank made for other
    // entries or another program count is skipped unless its total size happens to agree.
    if (bankBytes == 0 || std::strlen(kDefaultBankHex) != 2 * bankBytes)
        return;
    std::vector<unsigned char> bank(bankBytes);
    for (std::size_t i = 0; i < bankBytes; ++i) {
        unsigned int byte = 0;
        // Two digits make one byte: "3F" becomes 63.
        char pair[3] = {kDefaultBankHex[2 * i], kDefaultBankHex[2 * i + 1], '\0'};
        std::sscanf(pair, "%X", &byte);
        bank[i] = static_cast<unsigned char>(byte);
    }
    // Going through setChunk ends the names properly and recalls the current program, just as for
    // a bank from the host.
    setChunk(bank.data(), static_cast<VstInt32>(bankBytes), false);
}
