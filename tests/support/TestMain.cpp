// The tests' main: GoogleTest's own, except that a filter which selects no test fails the run.
// A run chosen by name must not pass by running nothing once the test it names is renamed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    const std::string filter = GTEST_FLAG_GET(filter);
    // A listing runs nothing, and a shard may be empty by design.
    const bool chosenByName =
        filter != "*" && !GTEST_FLAG_GET(list_tests) && !std::getenv("GTEST_TOTAL_SHARDS");
    if (failed == 0 && chosenByName && testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no test matches the filter \"%s\"\n", filter.c_str());
        return 1;
    }
    return failed;
}
