#pragma once
// The application object: owned by the main thread and driven by the window shell each frame.
#include "window_shell.h"

#include <string>
#include <vector>

class App : public window_shell::ShellApp {
public:
    // `args` is the command line after the program name.
    explicit App(std::vector<std::string> args);

    void update() override;

    bool recovered_from_crash() const { return recovered_from_crash_; }

private:
    std::vector<std::string> args_;
    bool recovered_from_crash_ = false;
};
