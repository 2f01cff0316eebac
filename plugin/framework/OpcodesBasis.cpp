/*
 * Keeps parameters in parallel arrays under one index: a record with the definition, atomics for
 * value, changed flag and control index, and a byte block for larger data. Definitions pass
 * through defineParameter, which prepares the inverse range and step count that normalize and
 * denormalize use. Writers store first and then raise the flag of entries with m_nNotify; the
 * AndClear readers lower it before they read. The atomics hold the live state, and the same fields
 * in a record are starting values.
 */
#include "plugin/framework/OpcodesBasis.h"

#include "uidesc/RecordText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <stdexcept>

COpcodesBasis::COpcodesBasis(int nOpcodes) : m_nOpcodes(nOpcodes) {
    // Tested before the cast below, where -1 would turn into an enormous array size.
    if (nOpcodes < 0)
        throw std::invalid_argument("parameter store needs a non-negative entry count");
    const auto n = static_cast<std::size_t>(nOpcodes);
    m_ppData = std::make_unique<std::unique_ptr<std::byte[]>[]>(n);
    m_pRecords = std::make_unique<ParameterRecord[]>(n);
    m_pfValues = std::make_unique<std::atomic<float>[]>(n);
    m_pnChanged = std::make_unique<std::atomic<std::int32_t>[]>(n);
    m_pnControls = std::make_unique<std::atomic<std::int32_t>[]>(n);
    // Entries not yet defined start from the record defaults, so the atomics agree with the
    // untouched records.
    const ParameterRecord defaults;
    for (int i = 0; i < nOpcodes; ++i) {
        m_pfValues[i].store(defaults.m_fValue);
        m_pnChanged[i].store(defaults.m_nChanged);
        m_pnControls[i].store(defaults.m_nControl);
    }
}

COpcodesBasis::~COpcodesBasis() = default;

// The value is stored as given, without clamping to min and max. An index out of range is ignored.
void COpcodesBasis::setValue(int index, float value) {
    if (!isValid(index))
        return;
    // The value goes first: whoever sees the flag raised sees this value or a later one.
    m_pfValues[index].store(value, std::memory_order_release);
    if (m_pRecords[index].m_nNotify)
        markChanged(index);
}

float COpcodesBasis::getValueAndClear(int index) {
    if (!isValid(index))
        return 0.0f;
    // Clear, then read: a change arriving in between keeps its flag for the next pass.
    if (m_pRecords[index].m_nNotify)
        clearChanged(index);
    return getValue(index);
}

float COpcodesBasis::getValue(int index) const {
    return isValid(index) ? m_pfValues[index].load(std::memory_order_acquire) : 0.0f;
}

void COpcodesBasis::setNormalized(int index, float normalized) {
    // Stepped entries are rounded on the way in, so getNormalized may answer a slightly different
    // number than was set.
    setValue(index, denormalize(index, normalized));
}

float COpcodesBasis::getNormalizedAndClear(int index) {
    return normalize(index, getValueAndClear(index));
}

float COpcodesBasis::getNormalized(int index) const {
    return normalize(index, getValue(index));
}

// Works out how many bytes a transfer may move; 0 means none. A size of 0 asks for the whole
// entry, and capacity is the room in the caller's buffer. For a 16-byte entry with size 0 and
// offset 12, min(16, 4) leaves 4 bytes, and a capacity of 3 cuts that to 3.
int COpcodesBasis::dataSpan(int index, int size, int offset, std::size_t capacity) const {
    if (!isValid(index) || !m_ppData[index] || size < 0 || offset < 0)
        return 0;
    const int entrySize = m_pRecords[index].size;
    // Has to come before the subtraction below, which would otherwise give zero or a negative
    // count.
    if (offset >= entrySize)
        return 0;
    const int wanted = std::min(size == 0 ? entrySize : size, entrySize - offset);
    return static_cast<int>(std::min(static_cast<std::size_t>(wanted), capacity));
}

int COpcodesBasis::setData(int index, const void* data, int size, int offset,
                           std::size_t capacity) {
    const int n = data ? dataSpan(index, size, offset, capacity) : 0;
    if (n == 0)
        return 0;
    std::memcpy(m_ppData[index].get() + offset, data, static_cast<std::size_t>(n));
    // Raised after the copy, and not at all when nothing was copied.
    if (m_pRecords[index].m_nNotify)
        markChanged(index);
    return n;
}

int COpcodesBasis::getDataAndClear(int index, void* data, int size, int offset,
                                   std::size_t capacity) {
    // The span is checked before the flag is touched, so a request that can deliver nothing leaves
    // the change pending.
    const int n = data ? dataSpan(index, size, offset, capacity) : 0;
    if (n == 0)
        return 0;
    if (m_pRecords[index].m_nNotify)
        clearChanged(index);
    return getData(index, data, size, offset, capacity);
}

int COpcodesBasis::getData(int index, void* data, int size, int offset,
                           std::size_t capacity) const {
    const int n = data ? dataSpan(index, size, offset, capacity) : 0;
    if (n > 0)
        std::memcpy(data, m_ppData[index].get() + offset, static_cast<std::size_t>(n));
    return n;
}

void COpcodesBasis::markChanged(int index) {
    // exchange tells whether the flag was down before, so repeated changes to an entry add to the
    // count once until it is cleared.
    if (isValid(index) && m_pnChanged[index].exchange(1, std::memory_order_acq_rel) == 0)
        m_nChangedCount.fetch_add(1);
}

void COpcodesBasis::clearChanged(int index) {
    if (!isValid(index) || m_pnChanged[index].exchange(0, std::memory_order_acq_rel) == 0)
        return;
    // The loop never takes the count below zero. A failed exchange reloads count, so the test runs
    // again on the fresh number.
    std::int32_t count = m_nChangedCount.load();
    while (count > 0 && !m_nChangedCount.compare_exchange_weak(count, count - 1)) {
    }
}

// Builds a record from single values; fields without an argument keep their defaults. value serves
// as both the current and the default value.
void COpcodesBasis::addParameter(int index, float value, float min, float max, float step,
                                 const char* label, const char* name, const char* friendlyName,
                                 int style, int notify, int size) {
    ParameterRecord record;
    record.m_nIndex = index;
    record.m_fValue = value;
    record.m_fDefault = value;
    record.min = min;
    record.max = max;
    record.step = step;
    copyRecordText(record.label, label ? label : "");
    copyRecordText(record.name, name ? name : "");
    // A null or empty friendly name falls back to the plain name.
    copyRecordText(record.friendlyName,
                   friendlyName && *friendlyName ? friendlyName : (name ? name : ""));
    record.style = style;
    record.m_nNotify = notify;
    record.size = size;
    // Starts out changed, so the first pass over the entries picks it up.
    record.m_nChanged = 1;
    defineParameter(record);
}

// Replaces the whole entry, including its value and data. A record with an index out of range is
// dropped.
void COpcodesBasis::defineParameter(const ParameterRecord& record) {
    const int index = record.m_nIndex;
    if (!isValid(index))
        return;
    ParameterRecord& r = m_pRecords[index];
    r = record;
    // The old block goes first, so an entry redefined as a plain float keeps none. A new block
    // starts zeroed.
    m_ppData[index].reset();
    if (r.size > kFloatParameterSize)
        m_ppData[index] = std::make_unique<std::byte[]>(static_cast<std::size_t>(r.size));

    // Equal limits (or a range too small to invert) would give an infinite inverse range; 0
    // keeps every normalised value finite.
    const float range = r.max - r.min;
    const float inverse = 1.0f / range;
    r.m_fInvRange = std::isfinite(inverse) ? inverse : 0.0f;
    // A step count that is not a finite number makes the entry continuous.
    const float steps = r.step > 0.0f ? range / r.step : 0.0f;
    // A range of 10 with a step of 0.5 gives 20 steps; 0 marks a continuous entry for denormalize.
    r.m_fSteps = std::isfinite(steps) ? steps : 0.0f;

    r.m_nChanged = r.m_nChanged ? 1 : 0;
    // Records can come from outside with their text fields filled to the last byte, so each gets
    // its terminator here.
    r.name[sizeof r.name - 1] = '\0';
    r.friendlyName[sizeof r.friendlyName - 1] = '\0';
    r.label[sizeof r.label - 1] = '\0';
    r.locale[sizeof r.locale - 1] = '\0';

    m_pfValues[index].store(r.m_fValue);
    m_pnChanged[index].store(r.m_nChanged);
    m_pnControls[index].store(r.m_nControl);
    if (r.m_nNotify)
        m_nChangedCount.fetch_add(1);
}

void COpcodesBasis::loadDefinitions(const ParameterRecord* records, int count, bool keepValues) {
    if (!records)
        return;
    // Caps the records read, not the indices: a store of 10 entries reads the first 10 of 12
    // records. Each goes to its own m_nIndex, and with a repeated index the later one wins.
    count = std::min(count, m_nOpcodes);
    for (int i = 0; i < count; ++i) {
        const int index = records[i].m_nIndex;
        if (!keepValues || !isValid(index)) {
            defineParameter(records[i]);
            continue;
        }
        const float value = getValueAndClear(index);
        const int oldSize = getDataSize(index);
        // Moved out because defineParameter discards the block. The old size is read before this
        // for the same reason: the record is about to be overwritten.
        std::unique_ptr<std::byte[]> oldBlock = std::move(m_ppData[index]);
        defineParameter(records[i]);
        m_pfValues[index].store(value);
        // Copies the part both blocks share. Going from 16 to 32 bytes keeps the old 16 and leaves
        // the rest zero; going from 32 to 16 drops the tail.
        if (oldBlock && m_ppData[index])
            std::memcpy(m_ppData[index].get(), oldBlock.get(),
                        static_cast<std::size_t>(std::min(oldSize, getDataSize(index))));
    }
}

bool COpcodesBasis::isChanged(int index) const {
    return isValid(index) && m_pnChanged[index].load(std::memory_order_acquire) != 0;
}

// Flags come down first, because markChanged counts an entry only when its flag goes from 0 to 1.
// The count then grows again from 0 over the entries with m_nNotify.
void COpcodesBasis::markAllChanged() {
    for (int i = 0; i < m_nOpcodes; ++i)
        clearChanged(i);
    m_nChangedCount.store(0);
    for (int i = 0; i < m_nOpcodes; ++i)
        if (m_pRecords[i].m_nNotify)
            markChanged(i);
}

float COpcodesBasis::normalize(int index, float value) const {
    if (!isValid(index))
        return 0.0f;
    const ParameterRecord& r = m_pRecords[index];
    // With limits 20 and 120, a value of 45 gives 25 * 0.01 = 0.25. Values outside the limits land
    // outside 0..1, and equal limits give 0.
    return (value - r.min) * r.m_fInvRange;
}

float COpcodesBasis::denormalize(int index, float normalized) const {
    if (!isValid(index))
        return 0.0f;
    const ParameterRecord& r = m_pRecords[index];
    float result;
    // For min 0, max 10 and step 1, an input of 0.26 gives 10 * 0.26 = 2.6, then floor(3.1) = 3,
    // so the result is 3.
    if (r.m_fSteps > 0.0f) {
        // Whole steps from min, rounded half up. The step number stays floating point: a NaN or
        // huge normalised value must never reach an integer conversion.
        const float product = r.m_fSteps * normalized;
        // k stays within float range or is infinite, so the conversion back is exact.
        const double k = std::floor(static_cast<double>(product) + 0.5);
        result = r.min + static_cast<float>(k) * r.step;
    } else {
        // From -12 to 12, an input of 0.75 gives -12 + 24 * 0.75 = 6.
        result = r.min + (r.max - r.min) * normalized;
    }
    // A NaN input ends up at min, and an infinite result below becomes the largest finite float of
    // the same sign, so callers get a finite number.
    if (std::isnan(result))
        return std::isfinite(r.min) ? r.min : 0.0f;
    if (std::isinf(result))
        return std::copysign(FLT_MAX, result);
    return result;
}

float COpcodesBasis::getNormalizedDefault(int index) const {
    return isValid(index) ? normalize(index, m_pRecords[index].m_fDefault) : 0.0f;
}

bool COpcodesBasis::isDataParameter(int index) const {
    return isValid(index) && m_pRecords[index].size != kFloatParameterSize;
}

int COpcodesBasis::getDataSize(int index) const {
    // A negative size counts as 0, which keeps the copy in loadDefinitions from turning it into a
    // huge length.
    return isValid(index) ? std::max(0, m_pRecords[index].size) : 0;
}

int COpcodesBasis::getNumTracks(int index) const {
    return isValid(index) ? m_pRecords[index].nTracks : -1;
}

int COpcodesBasis::getStyle(int index) const {
    return isValid(index) ? m_pRecords[index].style : -1;
}

float COpcodesBasis::getSteps(int index) const {
    return isValid(index) ? m_pRecords[index].m_fSteps : 0.0f;
}

void COpcodesBasis::setControlIndex(int index, int control) {
    if (isValid(index))
        m_pnControls[index].store(control);
}

int COpcodesBasis::getControlIndex(int index) const {
    return isValid(index) ? m_pnControls[index].load() : -1;
}

ParameterRecord COpcodesBasis::getRecord(int index) const {
    if (!isValid(index))
        return ParameterRecord{};
    // The copy holds the values from definition time, so the live ones are laid over it. They are
    // separate reads, not one snapshot.
    ParameterRecord record = m_pRecords[index];
    record.m_fValue = getValue(index);
    record.m_nChanged = isChanged(index) ? 1 : 0;
    record.m_nControl = getControlIndex(index);
    return record;
}

// Stops at zero, so a lower without a matching raise has no effect. On a failed exchange, value is
// reloaded and tested again.
void COpcodesBasis::lowerCounter(std::atomic<std::int16_t>& counter) {
    std::int16_t value = counter.load();
    while (value > 0 &&
           !counter.compare_exchange_weak(value, static_cast<std::int16_t>(value - 1))) {
    }
}

void COpcodesBasis::raiseGuiBusy() {
    m_nGuiBusy.fetch_add(1);
}
void COpcodesBasis::lowerGuiBusy() {
    lowerCounter(m_nGuiBusy);
}
// Counted apart from the GUI, so that the end of one activity does not release the other. Nested
// raises need as many lowers.
void COpcodesBasis::raiseRecallBusy() {
    m_nRecallBusy.fetch_add(1);
}
void COpcodesBasis::lowerRecallBusy() {
    lowerCounter(m_nRecallBusy);
}
