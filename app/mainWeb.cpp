// The browser's entry: the page hands the arguments (from its address), the game runs in the canvas.
#include <emscripten.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Dump.h"
#include "app/ScreenPoints.h"
#include "app/WindowRunner.h"

// The dump, for the page's script and the tests that drive it; the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* floorfall_dump() {
    static std::string line;
    line = app::TakeDumpLine();
    return line.c_str();
}

// Where "hero", "slot T F S" or "button NAME" is on the 720 x 1280 screen, as JSON, or null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* floorfall_where(const char* what) {
    static std::string point;
    point = app::ScreenPointJson(what);
    return point.c_str();
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::ParseCommandLine(args, &options, &error)) {
        std::cerr << "floorfall: " << error << '\n';
        return 2;
    }
    return app::RunWindow(options, std::cerr);
}
