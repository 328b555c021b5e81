// robot-city: the command line. Until the window front end is built every run is headless.

#include "app/Options.h"
#include "app/Runner.h"

#include <iostream>

int main(int argc, char** argv) {
    rc::RunOptions options;
    if (auto code = rc::parseCommandLine(argc, argv, options, std::cout, std::cerr)) {
        return *code;
    }
    if (!options.headless) {
        std::cerr << "robot-city: the window is not built yet; playing the headless demo\n";
    }
    return rc::runHeadless(options, std::cout, std::cerr);
}
