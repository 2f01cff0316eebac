#pragma once
// The parameter store: one entry per parameter with its definition, its value in plain units, its
// change flag and, for a data entry, a block of bytes.
//
// Threads. The host's dispatcher, the editor's idle pass and the audio thread use the store at
// once, without locks:
// - Definitions (defineParameter, loadDefinitions, addParameter) are loaded while the effect is
//   created, before any other thread uses the store. They alone write the record table and
//   allocate the data blocks; afterwards both are read-only (the block contents excepted).
// - Values, change flags, the change count, the bound-control indices, the busy and recall
//   counters and the idle-done marker are atomics. The audio thread takes no lock and never waits.
// - A writer stores the value, then raises the flag; a taker (getValueAndClear and its twins)
//   clears the flag, then reads the value. A change that lands while a taker runs either is read by
//   it or leaves the flag raised for the next pass; it is never lost.
// - The change count is a hint only (the audio thread skips its pass while it is 0); it may
//   briefly lag or overstate the flags, never hide a flag for good.
// - Publication: the audio thread writes the meter entries and the data blocks only while
//   canPublish() holds (the editor is not busy and has finished its pass since the previous
//   publication), then calls endPublication() (release). The editor reads them only while
//   hasPublication() holds (acquire) and calls setGuiIdleDone() (release) at the end of its pass.
//   The data blocks are plain bytes: this hand-over alone orders their writer and their reader, so
//   a reader never sees half of a publication.
#include "uidesc/ParameterRecord.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class COpcodesBasis {
public:
    // Every entry starts as a copy of the built-in default record; throws std::invalid_argument
    // for a negative count.
    explicit COpcodesBasis(int nOpcodes);
    virtual ~COpcodesBasis();
    COpcodesBasis(const COpcodesBasis&) = delete;
    COpcodesBasis& operator=(const COpcodesBasis&) = delete;

    // Indices outside 0 .. getNumOpcodes() - 1 read as 0 (false, -1 for style and track count)
    // and are ignored on writes.
    virtual void setValue(int index, float value);
    virtual float getValueAndClear(int index);
    virtual float getValue(int index) const;
    virtual void setNormalized(int index, float normalized);
    virtual float getNormalizedAndClear(int index);
    virtual float getNormalized(int index) const;

    // Copies min(size, the entry's size - offset, capacity) bytes; size 0 stands for the entry's
    // size and capacity is the byte size of the caller's buffer. Answers the bytes copied; an
    // entry without a block, a negative size or an offset outside the block copies nothing.
    virtual int setData(int index, const void* data, int size, int offset, std::size_t capacity);
    virtual int getDataAndClear(int index, void* data, int size, int offset, std::size_t capacity);
    virtual int getData(int index, void* data, int size, int offset, std::size_t capacity) const;

    virtual void markChanged(int index);
    virtual void clearChanged(int index);

    // Builds a record (the value also as default, the name as friendly name when that is null or
    // empty) and defines it.
    virtual void addParameter(int index, float value, float min, float max, float step,
                              const char* label, const char* name, const char* friendlyName,
                              int style, int notify, int size);
    // Takes the record at its own index; a record whose index lies outside the table is ignored.
    virtual void defineParameter(const ParameterRecord& record);

    // Defines records 0 .. count - 1 (count limited to the table). With keepValues, the value of
    // every entry and the common bytes of every data block survive the redefinition.
    void loadDefinitions(const ParameterRecord* records, int count, bool keepValues);

    bool isChanged(int index) const;
    // Every flag cleared, the count zeroed, then every notifying entry marked changed.
    void markAllChanged();
    int getChangedCount() const { return m_nChangedCount.load(); }

    // Neither clamps; denormalize keeps the result finite.
    float normalize(int index, float value) const;
    float denormalize(int index, float normalized) const;
    float getNormalizedDefault(int index) const;

    bool isDataParameter(int index) const;
    int getDataSize(int index) const;
    int getNumTracks(int index) const;
    int getStyle(int index) const;
    float getSteps(int index) const;
    void setControlIndex(int index, int control);
    // -1 when no control is bound.
    int getControlIndex(int index) const;

    int getNumOpcodes() const { return m_nOpcodes; }
    // A copy of the entry's record with its current value, change flag and bound control; the
    // built-in default record for an index outside the table.
    ParameterRecord getRecord(int index) const;

    // Hand-over markers (see the top of this file).
    void raiseGuiBusy();
    void lowerGuiBusy();
    bool isGuiBusy() const { return m_nGuiBusy.load() > 0; }
    void setGuiIdleDone() { m_bGuiIdleDone.store(true, std::memory_order_release); }
    bool isGuiIdleDone() const { return m_bGuiIdleDone.load(std::memory_order_acquire); }
    // Audio thread: may the meters be written now?
    bool canPublish() const { return !isGuiBusy() && isGuiIdleDone(); }
    // Audio thread, after writing the meters: hands them to the editor.
    void endPublication() { m_bGuiIdleDone.store(false, std::memory_order_release); }
    // Editor: is there a publication that it has not finished a pass over yet?
    bool hasPublication() const { return !isGuiIdleDone(); }
    void raiseRecallBusy();
    void lowerRecallBusy();
    bool isRecallBusy() const { return m_nRecallBusy.load() > 0; }

protected:
    bool isValid(int index) const { return index >= 0 && index < m_nOpcodes; }

private:
    // Bytes that a copy of the entry's block may move: 0 when it has no block or the span lies
    // outside it.
    int dataSpan(int index, int size, int offset, std::size_t capacity) const;
    static void lowerCounter(std::atomic<std::int16_t>& counter);

    std::unique_ptr<std::unique_ptr<std::byte[]>[]> m_ppData;
    const int m_nOpcodes;
    std::atomic<std::int32_t> m_nChangedCount{0};
    std::atomic<bool> m_bGuiIdleDone{true};
    std::atomic<std::int16_t> m_nGuiBusy{0};
    std::atomic<std::int16_t> m_nRecallBusy{0};
    // Definitions; the live value, flag and bound control of entry k are kept beside them.
    std::unique_ptr<ParameterRecord[]> m_pRecords;
    std::unique_ptr<std::atomic<float>[]> m_pfValues;
    std::unique_ptr<std::atomic<std::int32_t>[]> m_pnChanged;
    std::unique_ptr<std::atomic<std::int32_t>[]> m_pnControls;
};
