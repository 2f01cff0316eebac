// The replaced global allocation functions behind HeapCallCount. Each notes the call on the
// counting thread, then allocates from the C library as the default ones would.
#include "support/CountingAllocator.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SORVANE_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
// Nested, not joined with &&, because a preprocessor without __has_feature cannot parse the call
// even when defined() is false.
#define SORVANE_SANITIZED_HEAP 1
#endif
#endif
#if defined(__GLIBC__) && !defined(SORVANE_SANITIZED_HEAP)
#define SORVANE_COUNT_MALLOC 1
#endif

namespace testing_support {
namespace {

// The counting thread's tally, null while none counts. Static TLS of the executable: reading it
// allocates nothing, even from inside malloc.
thread_local HeapCalls* t_calls = nullptr;

// The member pointer picks the counter to raise. The tally belongs to the calling thread, so no
// lock or atomic is needed.
void note(long HeapCalls::*what) {
    if (t_calls)
        ++(t_calls->*what);
}

} // namespace

// The thread keeps a pointer into this object, so the object must be destroyed on the thread that
// made it. A second one on the same thread takes over the tally, and its destructor leaves null,
// not the first one's pointer.
HeapCallCount::HeapCallCount() {
    t_calls = &m_calls;
}

HeapCallCount::~HeapCallCount() {
    t_calls = nullptr;
}

bool countsMalloc() {
#ifdef SORVANE_COUNT_MALLOC
    return true;
#else
    return false;
#endif
}

} // namespace testing_support

using testing_support::HeapCalls;
using testing_support::note;

#ifdef SORVANE_COUNT_MALLOC
// glibc's own allocator under the names that stay reachable once malloc is replaced.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
// Goes past the replaced malloc, so an operator new adds one to news and nothing to mallocs.
void* rawAllocate(std::size_t size) {
    return __libc_malloc(size);
}
void* rawAllocateAligned(std::size_t alignment, std::size_t size) {
    return __libc_memalign(alignment, size);
}
void rawFree(void* p) {
    __libc_free(p);
}
} // namespace

extern "C" {
void* malloc(std::size_t size) noexcept {
    note(&HeapCalls::mallocs);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    note(&HeapCalls::mallocs);
    return __libc_calloc(count, size);
}
// Counts as one malloc call whatever it does with p, and frees stays as it was.
void* realloc(void* p, std::size_t size) noexcept {
    note(&HeapCalls::mallocs);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    note(&HeapCalls::mallocs);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    note(&HeapCalls::mallocs);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    note(&HeapCalls::mallocs);
    // The alignment must be a multiple of the pointer size and a power of two. With 8-byte
    // pointers 24 passes the first check, but 24 & 23 is 16, so it is refused. The refused call
    // has already been counted, and *out is left untouched.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) noexcept {
    if (p)
        note(&HeapCalls::frees);
    __libc_free(p);
}
}
#else
namespace {
// In this branch malloc is not replaced, so mallocs and frees stay 0 and countsMalloc() returns
// false.
void* rawAllocate(std::size_t size) {
    return std::malloc(size);
}
void* rawAllocateAligned(std::size_t alignment, std::size_t size) {
    void* p = nullptr;
    return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}
void rawFree(void* p) {
    std::free(p);
}
} // namespace
#endif

namespace {

// The default operator new's loop: ask the new-handler for room until there is some.
void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    // Noted before the loop, so retries after a handler has run do not count again.
    note(&HeapCalls::news);
    // malloc(0) may return null, which the loop would take for lack of memory, while operator new
    // owes its caller a real pointer even for size 0.
    size = size ? size : 1;
    for (;;) {
        // Alignment 0 stands for the forms without align_val_t.
        void* p = alignment ? rawAllocateAligned(alignment, size) : rawAllocate(size);
        if (p)
            return p;
        // Read anew in each round, since a handler may install another one or none. It may also
        // leave the loop by throwing.
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        // The handler may throw, and an exception leaving a noexcept function would end the
        // process, so whatever comes is turned into null.
        return allocateOrThrow(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// Deleting null is no heap call.
void release(void* p) noexcept {
    if (p)
        note(&HeapCalls::deletes);
    // Ordinary and aligned blocks come from the same C heap, so one free serves both, and the size
    // and alignment given to operator delete are not needed.
    rawFree(p);
}

std::size_t alignmentOf(std::align_val_t a) {
    return static_cast<std::size_t>(a);
}

} // namespace

void* operator new(std::size_t n) {
    return allocateOrThrow(n, 0);
}
void* operator new[](std::size_t n) {
    return allocateOrThrow(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return allocateOrThrow(n, alignmentOf(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return allocateOrThrow(n, alignmentOf(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocateOrNull(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocateOrNull(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateOrNull(n, alignmentOf(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateOrNull(n, alignmentOf(a));
}

void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}
