// Checks a screenshot of an editor: png-check FILE WIDTH HEIGHT [REFERENCE PERCENT] answers 0
// when the file is a PNG of that size that shows something (more than one colour) and, given a
// reference picture, agrees with it in at least that percentage of its pixels; else 1 with the
// reason. The reference is the same editor on another platform: only the native controls, which
// the system paints, may differ.
#include "platform/gui/PngCodec.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

namespace {

std::optional<Surface> load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    auto image = decodePng(bytes);
    if (!image)
        std::printf("png-check: %s is no PNG\n", path);
    return image;
}

bool sameColour(CColor a, CColor b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: png-check FILE WIDTH HEIGHT [REFERENCE PERCENT]\n");
        return 2;
    }
    const auto image = load(argv[1]);
    if (!image)
        return 1;
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if (image->width() != width || image->height() != height) {
        std::printf("png-check: %s is %dx%d, not %dx%d\n", argv[1], image->width(), image->height(),
                    width, height);
        return 1;
    }
    std::set<uint32_t> colours;
    for (int y = 0; y < image->height() && colours.size() < 16; ++y)
        for (int x = 0; x < image->width(); ++x) {
            const CColor c = image->pixel(x, y);
            colours.insert(uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue);
        }
    if (colours.size() < 2) {
        std::printf("png-check: %s is blank\n", argv[1]);
        return 1;
    }
    std::printf("png-check: %s is %dx%d and not blank\n", argv[1], width, height);
    if (argc == 4)
        return 0;

    const auto reference = load(argv[4]);
    if (!reference)
        return 1;
    if (reference->width() != width || reference->height() != height) {
        std::printf("png-check: the reference %s is %dx%d\n", argv[4], reference->width(),
                    reference->height());
        return 1;
    }
    long same = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            same += sameColour(image->pixel(x, y), reference->pixel(x, y)) ? 1 : 0;
    const double percent = 100.0 * static_cast<double>(same) / (double(width) * height);
    const double wanted = std::atof(argv[5]);
    std::printf("png-check: %.1f%% of its pixels are those of %s (at least %.1f%% wanted)\n",
                percent, argv[4], wanted);
    return percent >= wanted ? 0 : 1;
}
