// `sorvane-host editor` on a module whose editor is a toolkit frame of known size and colours:
// the host opens it in a window of its own and saves what the window shows.
#include "platform/gui/PngCodec.h"
#include "tests/platform/gui/x11/DisplayRequirement.h"
#include "tests/platform/gui/x11/EditorTestEffect.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

struct HostRun {
    int status = -1;
    std::string out; // stdout and stderr
};

HostRun runHost(const std::string& prefix, const std::string& arguments) {
    const std::string command = prefix + HOST_TOOL + " " + arguments + " 2>&1";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.out += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<unsigned char> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EditorHostCommand, ScreenshotShowsTheEditorAtItsSize) {
    X11TEST_NEED_DISPLAY();
    const auto png = std::filesystem::temp_directory_path() /
                     ("sorvane-editor-" + std::to_string(::getpid()) + ".png");
    const HostRun run = runHost("", std::string("editor ") + EDITOR_TEST_MODULE +
                                        " --seconds 1 --png " + png.string());
    ASSERT_EQ(run.status, 0) << run.out;
    const auto shot = decodePng(readFile(png));
    std::filesystem::remove(png);
    ASSERT_TRUE(shot) << "no PNG written:\n" << run.out;
    EXPECT_EQ(shot->width(), editorfx::kWidth);
    EXPECT_EQ(shot->height(), editorfx::kHeight);
    EXPECT_EQ(shot->pixel(2, 2), editorfx::kBackground);
    EXPECT_EQ(shot->pixel(editorfx::kWidth - 1, editorfx::kHeight - 1), editorfx::kBackground);
    const CRect block = editorfx::kBlock;
    EXPECT_EQ(shot->pixel(block.left, block.top), editorfx::kBlockColor);
    EXPECT_EQ(shot->pixel(block.right - 1, block.bottom - 1), editorfx::kBlockColor);
    EXPECT_EQ(shot->pixel(block.right, block.bottom), editorfx::kBackground);
}

#ifdef PRODUCT_MODULE
// The product's editor through the same path a Linux host takes: the picture has the size the
// editor reports once open, and shows more than a blank window.
TEST(EditorHostCommand, ProductEditorOpensAndDraws) {
    X11TEST_NEED_DISPLAY();
    const auto png = std::filesystem::temp_directory_path() /
                     ("sorvane-product-" + std::to_string(::getpid()) + ".png");
    const HostRun run =
        runHost("", std::string("editor ") + PRODUCT_MODULE + " --seconds 1 --png " + png.string());
    ASSERT_EQ(run.status, 0) << run.out;
    int width = 0, height = 0;
    const auto at = run.out.find("editor: ");
    ASSERT_NE(at, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "editor: %dx%d", &width, &height), 2);
    const auto shot = decodePng(readFile(png));
    std::filesystem::remove(png);
    ASSERT_TRUE(shot) << run.out;
    EXPECT_GT(width, 0);
    EXPECT_EQ(shot->width(), width);
    EXPECT_EQ(shot->height(), height);
    std::set<uint32_t> colours;
    for (CCoord y = 0; y < shot->height(); y += 4)
        for (CCoord x = 0; x < shot->width(); x += 4) {
            const CColor c = shot->pixel(x, y);
            colours.insert(static_cast<uint32_t>(c.red << 16 | c.green << 8 | c.blue));
        }
    EXPECT_GT(colours.size(), 16u) << "the window looks blank";
}
#endif

// Needs no server.
TEST(EditorHostCommand, SaysSoWithoutADisplay) {
    const HostRun run = runHost("env -u DISPLAY ", std::string("editor ") + EDITOR_TEST_MODULE);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("DISPLAY"), std::string::npos) << run.out;
}

} // namespace
