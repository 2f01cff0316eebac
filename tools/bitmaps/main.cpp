// sorvane-bitmaps: draws the editor's bitmaps from the layout, the same bytes on every run.
//   sorvane-bitmaps LAYOUT.xml REGULAR.ttf BOLD.ttf OUTDIR [--contact-sheet FILE]
#include "ContactSheet.h"
#include "Drawings.h"
#include "Layout.h"
#include "PngFile.h"
#include "Text.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    // Seven arguments are accepted only with the flag in place, so argv[6] can be used later
    // without another check.
    if (argc != 5 && !(argc == 7 && std::string(argv[5]) == "--contact-sheet")) {
        std::fprintf(stderr,
                     "usage: %s LAYOUT.xml REGULAR.ttf BOLD.ttf OUTDIR "
                     "[--contact-sheet FILE]\n",
                     argv[0]);
        // Wrong usage exits with 2, a failure while working with 1.
        return 2;
    }
    try {
        using namespace bitmaps;
        const Layout layout = readLayout(argv[1]);
        const Font regular(argv[2]);
        const Font bold(argv[3]);
        const std::string dir = argv[4];
        // Font cannot be copied, so regular and bold must outlive this.
        const Fonts fonts{regular, bold};

        // All five bitmaps are drawn before the first is written, so an exception while drawing
        // them leaves the output directory untouched. A failed write can still leave earlier files
        // behind.
        const Canvas background = drawBackground(layout, fonts);
        const Canvas knob = drawKnobStrip(layout.knob);
        // Both states come from the same rectangle, so they have equal size and LED positions.
        const Canvas meterOff = drawMeter(layout.meter, false);
        const Canvas meterOn = drawMeter(layout.meter, true);
        const Canvas trace = drawTraceScreen(layout.trace);
        writePng(background, dir + "/background.png");
        writePng(knob, dir + "/knob.png");
        writePng(meterOff, dir + "/meter_off.png");
        writePng(meterOn, dir + "/meter_on.png");
        writePng(trace, dir + "/trace.png");
        if (argc == 7)
            writePng(contactSheet(layout, fonts, {background, knob, meterOff, meterOn, trace}),
                     argv[6]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorvane-bitmaps: %s\n", e.what());
        return 1;
    }
    return 0;
}
