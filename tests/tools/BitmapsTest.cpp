// The editor's bitmaps: drawn at build time by sorvane-bitmaps from the layout in ui.xml, read
// back here with libpng.
#include "tools/bitmaps/Palette.h"
#include "uidesc/RecordText.h"
#include "uidesc/XmlParser.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Pixels lie row by row from the top with no padding, four bytes each, so rgba holds width *
// height * 4 bytes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // With a width of 56, pixel (2, 1) starts at byte (1 * 56 + 2) * 4 = 232. The coordinates are
    // not checked, so callers must stay inside the image.
    std::array<int, 4> at(int x, int y) const {
        const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)) *
                       4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // Runs from 0 to 765. Alpha is left out, so a transparent pixel can still count as bright.
    int brightness(int x, int y) const {
        const auto p = at(x, y);
        return p[0] + p[1] + p[2];
    }
};

std::optional<Image> decode(const fs::path& path) {
    png_image png;
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return std::nullopt;
    // The format is chosen between the two read calls: the header is known by now, PNG_IMAGE_SIZE
    // computes from the format, and the pixels are converted to it whatever the file stores.
    png.format = PNG_FORMAT_RGBA;
    Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows, which Image::at relies on.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr))
        return std::nullopt;
    return image;
}

// A file that cannot be opened gives an empty string, not an error, so callers that compare
// contents must check for empty first.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// File name -> resource identifier, from the list the module embeds.
std::map<std::string, int> embeddedBitmaps() {
    std::map<std::string, int> files;
    std::vector<std::string> items;
    std::stringstream list(SORVANE_BITMAPS_LIST);
    for (std::string item; std::getline(list, item, '|');)
        items.push_back(item);
    // The list is flat, three items to a bitmap: identifier, type, path. An incomplete group at
    // the end is left out: with 7 items the loop takes 0 and 3, and stops at 6 because 6 + 2 is
    // not below 7.
    for (std::size_t i = 0; i + 2 < items.size(); i += 3) {
        EXPECT_EQ(items[i + 1], "PNG");
        files[items[i + 2]] = std::stoi(items[i]);
    }
    return files;
}

fs::path builtBitmap(const std::string& name) {
    for (const auto& [file, id] : embeddedBitmaps())
        if (fs::path(file).filename() == name)
            return file;
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and an empty path goes back, which then fails to decode.
    ADD_FAILURE() << name << " is not among the embedded bitmaps";
    return {};
}

Image load(const std::string& name) {
    auto image = decode(builtBitmap(name));
    if (!image) {
        ADD_FAILURE() << name << " does not decode";
        return {};
    }
    return *image;
}

struct StatedSizes {
    int backgroundW, backgroundH, stripW, frames, frameW, frameH, meterW, meterH, traceW, traceH;
};

// The sizes ui.xml's comment promises.
StatedSizes statedSizes() {
    // Runs of white space become single spaces, so the comment may wrap anywhere between words.
    // The match keeps iterators into this string, so it has to outlive m.
    const std::string text =
        std::regex_replace(readFile(SORVANE_LAYOUT), std::regex(R"(\s+)"), " ");
    std::smatch m;
    const std::regex comment(
        R"(background (\d+)x(\d+); knob strip (\d+) wide with (\d+) frames )"
        R"(of (\d+)x(\d+); meter bitmaps (\d+)x(\d+); trace bitmap (\d+)x(\d+))");
    if (!std::regex_search(text, m, comment)) {
        ADD_FAILURE() << "ui.xml no longer states the bitmap sizes";
        return {};
    }
    // Group 0 is the whole match, so the numbers start at 1. Their order in the pattern must stay
    // that of the fields in StatedSizes.
    auto n = [&](int i) { return std::stoi(m[i].str()); };
    return {n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8), n(9), n(10)};
}

std::vector<ControlRecord> layoutControls(const std::string& text) {
    XmlParser reader;
    std::istringstream in(text);
    reader.parse(in);
    // The count is known only after parse, and getControls fills an array that the caller
    // provides, so the vector gets its full size first.
    std::vector<ControlRecord> controls(static_cast<std::size_t>(reader.getNumControls()));
    reader.getControls(controls.data(), reader.getNumControls());
    return controls;
}

// The reference points into the caller's vector, which must outlive it. Of two controls with the
// same name the first is found, and a missing one throws, which fails the test.
const ControlRecord& control(const std::vector<ControlRecord>& controls, std::string_view name) {
    for (const ControlRecord& c : controls)
        if (recordText(c.name) == name)
            return c;
    throw std::runtime_error("no control " + std::string(name));
}

// Runs the tool on a layout into a fresh directory; its exit status.
int runTool(const fs::path& layout, const fs::path& outDir) {
    // Emptied first, so a file found afterwards was written by this run.
    fs::remove_all(outDir);
    fs::create_directories(outDir);
    // Paths are quoted because they may hold spaces. The error output is dropped, as refusals are
    // expected in some tests.
    const std::string command = std::string("\"") + SORVANE_BITMAPS_TOOL + "\" \"" +
                                layout.string() + "\" \"" SORVANE_FONT_REGULAR "\" \"" +
                                SORVANE_FONT_BOLD + "\" \"" + outDir.string() + "\" 2>/dev/null";
    // This is the status as std::system gives it, not the bare exit code, so callers only compare
    // it with 0.
    return std::system(command.c_str());
}

// The same name gives the same path each time, so a test can call this again instead of keeping
// the result.
fs::path scratch(const std::string& name) {
    return fs::path(testing::TempDir()) / ("sorvane-bitmaps-" + name);
}

const char* const kBitmapFiles[] = {"background.png", "knob.png", "meter_off.png", "meter_on.png",
                                    "trace.png"};

} // namespace

TEST(EditorBitmaps, SizesAreTheOnesTheLayoutStates) {
    const StatedSizes s = statedSizes();
    // 61 frames make 60 steps, so the knob's 270 degrees fall into steps of 4.5.
    EXPECT_EQ(s.frames, 61);
    EXPECT_EQ(s.stripW, s.frameW);
    // The knob's frames are stacked downwards in one strip: 61 frames of 56 rows, for example,
    // make it 3416 high.
    const struct {
        const char* file;
        int width;
        int height;
    } cases[] = {{"background.png", s.backgroundW, s.backgroundH},
                 {"knob.png", s.frameW, s.frames * s.frameH},
                 {"meter_off.png", s.meterW, s.meterH},
                 {"meter_on.png", s.meterW, s.meterH},
                 {"trace.png", s.traceW, s.traceH}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Image image = load(c.file);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
    }
}

// The editor takes a knob's frame count from strip height over control height and the meter's
// LED count from its bitmap width, and the module finds each bitmap by ui.xml's identifier.
TEST(EditorBitmaps, ControlsOfTheLayoutFitTheirBitmaps) {
    const std::string text = readFile(SORVANE_LAYOUT);
    const auto controls = layoutControls(text);
    const StatedSizes s = statedSizes();
    const struct {
        const char* name;
        int width;
        int height;
    } cases[] = {{"ThresholdKnob", s.frameW, s.frameH},
                 {"SensitivityKnob", s.frameW, s.frameH},
                 {"UserInput", s.traceW, s.traceH},
                 {"UserOutput", s.traceW, s.traceH},
                 {"EfficiencyVuMeter", s.meterW, s.meterH}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlRecord& r = control(controls, c.name);
        // A record's size is x, y, width, height: for "324,186,56,56" entries 2 and 3 are the 56
        // by 56 checked here.
        EXPECT_EQ(r.size[2], c.width);
        EXPECT_EQ(r.size[3], c.height);
    }
    for (const ControlRecord& r : controls) {
        SCOPED_TRACE(r.name);
        EXPECT_GE(r.size[0], 0);
        EXPECT_GE(r.size[1], 0);
        EXPECT_LE(r.size[0] + r.size[2], s.backgroundW);
        EXPECT_LE(r.size[1] + r.size[3], s.backgroundH);
    }

    std::map<std::string, int> named;
    // The pattern itself contains a closing bracket followed by a quote, which would end a plain
    // raw string, hence the re delimiter. It also expects the attributes in the order name, path,
    // id.
    const std::regex png(R"re(<png name="[^"]*" path="([^"]*)" id="(\d+)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), png);
         it != std::sregex_iterator(); ++it)
        named[(*it)[1].str()] = std::stoi((*it)[2].str());
    std::map<std::string, int> embedded;
    for (const auto& [file, id] : embeddedBitmaps())
        embedded[fs::path(file).filename().string()] = id;
    // Comparing whole maps catches a bitmap missing on either side as well as a differing
    // identifier.
    EXPECT_EQ(embedded, named);
}

TEST(EditorBitmaps, OpaqueWhereNothingShouldShowThrough) {
    for (const char* file : {"background.png", "trace.png", "meter_off.png", "meter_on.png"}) {
        SCOPED_TRACE(file);
        const Image image = load(file);
        ASSERT_FALSE(image.rgba.empty());
        // Alpha is the fourth byte of each pixel, so the loop visits 3, 7, 11 and so on, and i / 4
        // is the pixel's number counted row by row.
        for (std::size_t i = 3; i < image.rgba.size(); i += 4)
            ASSERT_EQ(image.rgba[i], 255) << "pixel " << i / 4;
    }
}

// The header strip is a plain gradient between its two colours, beside the product name.
TEST(EditorBitmaps, HeaderStripHasItsColours) {
    using bitmaps::palette::kHeaderBottom;
    using bitmaps::palette::kHeaderTop;
    const Image bg = load("background.png");
    ASSERT_GT(bg.width, 300);
    const int headerHeight = 40;
    for (int y : {2, 20, 37}) {
        // Colours are taken at the middle of a row: row 20 of 40 gives 20.5 / 40 = 0.5125. The
        // tolerance of 1 below leaves room for rounding to whole colour values.
        const double t = (y + 0.5) / headerHeight;
        const std::array<double, 3> expected = {kHeaderTop.r + (kHeaderBottom.r - kHeaderTop.r) * t,
                                                kHeaderTop.g + (kHeaderBottom.g - kHeaderTop.g) * t,
                                                kHeaderTop.b +
                                                    (kHeaderBottom.b - kHeaderTop.b) * t};
        const auto p = bg.at(bg.width * 3 / 5, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[static_cast<std::size_t>(c)], expected[static_cast<std::size_t>(c)], 1.0)
                << "row " << y << " channel " << c;
    }
    // The panel under the header is lighter than the strip.
    EXPECT_GT(bg.brightness(bg.width * 3 / 5, headerHeight + 8),
              bg.brightness(bg.width * 3 / 5, headerHeight / 2) + 30);
}

// Every frame shows the pointer where its value puts it: -135 degrees for the first frame,
// +135 for the last, evenly between, with the panel showing through the frame's corners.
TEST(EditorBitmaps, KnobPointerTurnsFrameByFrame) {
    const StatedSizes s = statedSizes();
    const Image strip = load("knob.png");
    ASSERT_EQ(strip.height, s.frames * s.frameH);
    const double cx = s.frameW / 2.0;
    const double cy = s.frameH / 2.0;
    std::vector<unsigned char> previous;
    for (int f = 0; f < s.frames; ++f) {
        SCOPED_TRACE(f);
        const int top = f * s.frameH;
        // Two opposite corners stand for all four.
        EXPECT_EQ(strip.at(0, top)[3], 0);
        EXPECT_EQ(strip.at(s.frameW - 1, top + s.frameH - 1)[3], 0);
        // The pointer is the only near-white part of the knob.
        double sx = 0, sy = 0;
        int n = 0;
        // Above 600 means an average of more than 200 per channel. Asking for full alpha as well
        // leaves out half-transparent edge pixels. Positions are summed from pixel centres
        // relative to the frame's middle.
        for (int y = 0; y < s.frameH; ++y)
            for (int x = 0; x < s.frameW; ++x)
                if (strip.brightness(x, top + y) > 600 && strip.at(x, top + y)[3] == 255) {
                    sx += x + 0.5 - cx;
                    sy += y + 0.5 - cy;
                    ++n;
                }
        // Stops the test here when there is no pointer, so the division by n below never meets 0.
        ASSERT_GT(n, 10);
        // Rows count downwards, so sy is negated to make up positive, and atan2(x, up) gives the
        // angle clockwise from the top. A pointer to the lower left, with sx = -1 and sy = 1,
        // gives atan2(-1, -1), which is -135 degrees.
        const double degrees = std::atan2(sx / n, -sy / n) * 180.0 / std::numbers::pi;
        // Frame 0 expects -135, frame 30 expects 0 and frame 60 expects 135. The tolerance of 4 is
        // below the step of 4.5, so a pointer standing exactly one frame off fails.
        EXPECT_NEAR(degrees, -135.0 + 270.0 * f / (s.frames - 1), 4.0);

        // Frames are stacked and as wide as the strip, so the bytes of one frame are contiguous
        // and can be cut out as a single range.
        const auto first = strip.rgba.begin() + static_cast<std::ptrdiff_t>(top) * s.frameW * 4;
        std::vector<unsigned char> frame(first, first + s.frameH * s.frameW * 4);
        // Catches a frame drawn twice. The first frame is compared with an empty vector and
        // passes.
        EXPECT_NE(frame, previous);
        previous = std::move(frame);
    }
}

TEST(EditorBitmaps, MeterLightsGreenThroughAmberToRed) {
    const Image off = load("meter_off.png");
    const Image on = load("meter_on.png");
    ASSERT_EQ(off.width, on.width);
    ASSERT_EQ(off.height, on.height);
    const int y = on.height / 2;
    // The brightest pixel of a stretch of the row: the middle of an LED there.
    auto brightest = [&](int x0, int x1) {
        // x1 is exclusive, and among equally bright pixels the leftmost wins.
        int best = x0;
        for (int x = x0; x < x1; ++x)
            if (on.brightness(x, y) > on.brightness(best, y))
                best = x;
        return on.at(best, y);
    };
    // The first and last eighth of the row stand for the two ends of the scale: with a width of
    // 160, columns 0 to 19 and 140 to 159.
    const auto first = brightest(0, on.width / 8);
    const auto last = brightest(on.width * 7 / 8, on.width);
    EXPECT_GT(first[1], first[0] + 60) << "green";
    EXPECT_GT(last[0], last[1] + 100) << "red";
    bool amber = false;
    for (int x = 0; x < on.width; ++x) {
        const auto p = on.at(x, y);
        // Amber is strong red, middling green and little blue. One such pixel anywhere in the row
        // is enough.
        amber = amber || (p[0] > 200 && p[1] > 120 && p[1] < 200 && p[2] < 90);
    }
    EXPECT_TRUE(amber);
    // Lit is never darker than unlit, and the lit row clearly brighter overall.
    long litSum = 0;
    long offSum = 0;
    for (int x = 0; x < on.width; ++x) {
        // An EXPECT, so the loop goes on and reports each column that fails.
        EXPECT_GE(on.brightness(x, y), off.brightness(x, y)) << x;
        litSum += on.brightness(x, y);
        offSum += off.brightness(x, y);
    }
    EXPECT_GT(litSum, 4 * offSum);
}

// A trace is drawn in light grey over the screen, its zero on the middle row (height / 2).
TEST(EditorBitmaps, TraceScreenIsDarkWithItsCentreLine) {
    const Image trace = load("trace.png");
    // Keeps the row centre + 3 inside the image: a height of 9 gives centre 4 and row 7.
    ASSERT_GT(trace.height, 8);
    const int centre = trace.height / 2;
    // The limit of 330 is an average of 110 per channel, and it holds for the centre line too, so
    // a light trace stands out everywhere.
    for (int y = 0; y < trace.height; ++y)
        for (int x = 0; x < trace.width; ++x)
            ASSERT_LT(trace.brightness(x, y), 3 * 110) << x << "," << y;
    long centreRow = 0;
    long nextRow = 0;
    for (int x = 0; x < trace.width; ++x) {
        centreRow += trace.brightness(x, centre);
        // Three rows down is meant to be plain screen, clear of the centre line.
        nextRow += trace.brightness(x, centre + 3);
    }
    EXPECT_GT(centreRow, 2 * nextRow);
}

TEST(SorvaneBitmapsTool, DrawsTheSameBytesOnEveryRun) {
    const fs::path a = scratch("a");
    const fs::path b = scratch("b");
    ASSERT_EQ(runTool(SORVANE_LAYOUT, a), 0);
    ASSERT_EQ(runTool(SORVANE_LAYOUT, b), 0);
    for (const char* file : kBitmapFiles) {
        SCOPED_TRACE(file);
        const std::string bytes = readFile(a / file);
        // Needed because readFile gives an empty string for a missing file, and two missing files
        // would compare equal.
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, readFile(b / file));
        // Compares with the bitmap that the module embeds, so the scratch runs and the build must
        // agree byte for byte.
        EXPECT_EQ(bytes, readFile(builtBitmap(file))) << "the build drew it the same way";
    }
    fs::remove_all(a);
    fs::remove_all(b);
}

// The tool takes its positions from the layout, so a layout it cannot follow stops the build
// instead of giving a background that no longer fits the controls.
TEST(SorvaneBitmapsTool, RefusesALayoutItCannotFollow) {
    const std::string layout = readFile(SORVANE_LAYOUT);
    // Each case changes one piece of text. The first four leave the XML well formed, so the tool
    // has to notice the names and positions themselves: a control moved to y = 30, for example,
    // reaches into the 40 rows of the header.
    const struct {
        const char* what;
        const char* from;
        const char* to;
    } cases[] = {
        {"a decorated control is missing", R"(name="UserInput")", R"(name="UserInputs")"},
        {"the knobs differ in size", R"(name="SensitivityKnob" size="324,186,56,56")",
         R"(name="SensitivityKnob" size="324,186,60,60")"},
        {"a display covers a caption", R"(name="ThresholdDisplay" size="88,268,80,14")",
         R"(name="ThresholdDisplay" size="88,250,80,14")"},
        {"a control reaches into the header", R"(name="UserOutput" size="248,66,208,80")",
         R"(name="UserOutput" size="248,30,208,80")"},
        {"the layout is not well formed", "</template>", "</templat>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t at = layout.find(c.from);
        // If ui.xml is edited, the texts in the table must follow. Without this check replace
        // would throw on npos and hide the reason.
        ASSERT_NE(at, std::string::npos) << "the case no longer matches ui.xml";
        std::string changed = layout;
        changed.replace(at, std::strlen(c.from), c.to);
        const fs::path file = scratch("layout.xml");
        // The temporary stream is closed at the end of this statement, so the whole layout is on
        // disk before the tool reads it.
        std::ofstream(file, std::ios::binary) << changed;
        EXPECT_NE(runTool(file, scratch("refused")), 0);
        // runTool emptied the directory for this case, so a background found here could not be
        // left over from an earlier one.
        EXPECT_FALSE(fs::exists(scratch("refused") / "background.png"));
    }
    fs::remove_all(scratch("refused"));
    fs::remove(scratch("layout.xml"));
}
