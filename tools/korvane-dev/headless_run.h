#pragma once
// The frame loop of the commands that run the App headless: frames at 30 a second for a span,
// and the connect that waits for OBS.
#include "interrupt.h"

#include "app/app.h"

#include <chrono>
#include <functional>
#include <thread>

// Frames for the span (at least one), `after` after each, until interrupted.
inline void run_frames_for(std::chrono::milliseconds span, const std::function<void()>& frame,
                           const std::function<void()>& after) {
    const auto until = std::chrono::steady_clock::now() + span;
    do {
        frame();
        after();
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    } while (!interrupted() && std::chrono::steady_clock::now() < until);
}

// Connects to OBS (the settings' OBS, or Korvane's private one) and runs frames until it is
// connected, a minute at most; answers whether it is.
inline bool connect_headless(App& app, const std::function<void()>& frame) {
    app.obs_connection_desk().connect_obs(true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!interrupted() && !app.obs_connection_desk().obs_view().connected_once && std::chrono::steady_clock::now() < until) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    return app.obs_connection_desk().obs_view().connected_once;
}
