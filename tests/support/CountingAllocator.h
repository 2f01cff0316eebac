#pragma once
// Counts the heap calls that one thread makes while a HeapCallCount is alive on it. Linking
// CountingAllocator.cpp into a test executable replaces every form of the global operator new and
// delete, and malloc's family where the test can own it (glibc, no sanitizer: a sanitizer owns
// malloc itself). The executable exports them, so a module it loads calls them too.
#include <ostream>

namespace testing_support {

struct HeapCalls {
    long news = 0;    // operator new and new[], any form
    long deletes = 0; // operator delete and delete[], any form
    long mallocs = 0; // malloc, calloc, realloc and the aligned forms
    long frees = 0;

    long total() const { return news + deletes + mallocs + frees; }
    HeapCalls& operator+=(const HeapCalls& o) {
        news += o.news, deletes += o.deletes, mallocs += o.mallocs, frees += o.frees;
        return *this;
    }
};

inline std::ostream& operator<<(std::ostream& out, const HeapCalls& c) {
    return out << c.news << " new, " << c.deletes << " delete, " << c.mallocs << " malloc, "
               << c.frees << " free";
}

// Whether malloc's family is counted in this build, not only operator new and delete.
bool countsMalloc();

// Counts the calling thread's heap calls from construction to destruction; not nested.
class HeapCallCount {
public:
    HeapCallCount();
    ~HeapCallCount();
    HeapCallCount(const HeapCallCount&) = delete;
    HeapCallCount& operator=(const HeapCallCount&) = delete;

    HeapCalls calls() const { return m_calls; }

private:
    HeapCalls m_calls;
};

} // namespace testing_support
