#pragma once
// The process's threads by name, as the system lists them: how a test tells that the window's
// timer runs, apart from threads that a sanitizer or a library starts on its own.
#include <filesystem>
#include <fstream>
#include <string>

namespace x11test {

inline long threadsNamed(const std::string& name) {
    long count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            ++count;
    }
    return count;
}

} // namespace x11test
