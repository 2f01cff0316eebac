#include "platform/gui/x11/TimerThread.h"

#include <pthread.h>

#include <utility>

namespace gui::x11 {

TimerThread::TimerThread(const char* name, std::chrono::milliseconds period,
                         std::function<void()> tick)
    : period_(period), tick_(std::move(tick)), thread_([this] { run(); }) {
#if defined(__linux__)
    pthread_setname_np(thread_.native_handle(), name);
#else
    (void)name;
#endif
}

TimerThread::~TimerThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TimerThread::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, period_, [this] { return stop_; })) {
        // Not under our lock: the destructor must be able to ask for the stop meanwhile.
        lock.unlock();
        tick_();
        lock.lock();
    }
}

} // namespace gui::x11
