#pragma once
// A thread of our own that calls tick() every period until the object is destroyed. Destruction
// wakes it, waits for a running tick to finish and joins it, so nothing of ours runs afterwards.
// The thread carries a name, so that a host's developer (or a test) can tell it is ours.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace gui::x11 {

class TimerThread {
public:
    // name: at most 15 characters. Throws std::system_error when no thread can be started.
    TimerThread(const char* name, std::chrono::milliseconds period, std::function<void()> tick);
    ~TimerThread();
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

private:
    void run();

    const std::chrono::milliseconds period_;
    const std::function<void()> tick_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    // Last, so it starts once everything it uses exists.
    std::thread thread_;
};

} // namespace gui::x11
