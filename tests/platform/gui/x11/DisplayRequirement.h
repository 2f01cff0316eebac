#pragma once
// Tests that need an X server skip without DISPLAY, unless CI demands one
// (SORVANE_REQUIRE_DISPLAY=1, set when they run under xvfb-run).
#include <cstdlib>
#include <string>

namespace x11test {

inline bool displayRequired() {
    const char* required = std::getenv("SORVANE_REQUIRE_DISPLAY");
    return required && std::string(required) == "1";
}

inline bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace x11test

// In a test body or SetUp: skips, or fails when a display is demanded.
#define X11TEST_NEED_DISPLAY()                                                                     \
    do {                                                                                           \
        if (!x11test::haveDisplay()) {                                                             \
            if (x11test::displayRequired())                                                        \
                FAIL() << "SORVANE_REQUIRE_DISPLAY=1, but DISPLAY is not set";                     \
            GTEST_SKIP() << "no X display";                                                        \
        }                                                                                          \
    } while (false)
