// The game binary: reads the command line and runs the game headless or in the window.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/WindowFrontEnd.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(args);
    switch (parsed.action) {
        case app::ParsedCommandLine::Action::Help:
            std::fputs(app::HelpText().c_str(), stdout);
            return 0;
        case app::ParsedCommandLine::Action::Version:
            std::fputs(app::VersionText().c_str(), stdout);
            return 0;
        case app::ParsedCommandLine::Action::Error:
            std::fprintf(stderr, "haggle-street: %s\n%s\n", parsed.error.c_str(), app::kHelpHint);
            return parsed.exitCode;
        case app::ParsedCommandLine::Action::Run:
            break;
    }
    int status = 1;
    try {
        status =
            parsed.options.headless ? app::RunHeadlessGame(parsed.options) : app::RunWindowed(parsed.options);
    } catch (const std::exception& e) {
        // Nothing should get here; if something does, say what instead of aborting without a word.
        engine::Log::Error(std::string("Stopped by an unexpected error: ") + e.what());
        status = 1;
    }
    engine::Log::CloseFile();
    return status;
}
