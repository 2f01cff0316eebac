/*
 * Chooses the tool info record size that fits the common controls version, which comes from the
 * platform or from a replaceable query.
 */
#include "platform/gui/NativeButton.h"

#include <atomic>

namespace gui {

namespace {

// Null means the platform is asked; atomic, so the query can be swapped while another thread reads
// it.
std::atomic<CommonControlsVersionQuery> g_query{nullptr};

} // namespace

CommonControlsVersion commonControlsVersion() {
    const CommonControlsVersionQuery query = g_query.load();
    return query ? query() : platformCommonControlsVersion();
}

// Answers the previous query, so a caller can put it back afterwards.
CommonControlsVersionQuery setCommonControlsVersionQuery(CommonControlsVersionQuery query) {
    return g_query.exchange(query);
}

uint32_t toolInfoRecordSize(const CommonControlsVersion& version) {
    // 0 tells the caller that no size could be chosen.
    if (version.status != CommonControlsVersion::Status::ok)
        return 0;
    return version.major >= 6 ? kToolInfoSizeV6 : kToolInfoSizeV3;
}

bool toolInfoRecordAccepted(const CommonControlsVersion& version, uint32_t recordSize) {
    if (version.status != CommonControlsVersion::Status::ok)
        return false;
    const uint32_t largest = version.major >= 6 ? kToolInfoSizeV6 : kToolInfoSizeV3;
    const bool known = recordSize == kToolInfoSizeV1 || recordSize == kToolInfoSizeV3 ||
                       recordSize == kToolInfoSizeV6;
    // Older, smaller records pass too: version 5 accepts the V1 and V3 sizes but not V6.
    return known && recordSize <= largest;
}

} // namespace gui
