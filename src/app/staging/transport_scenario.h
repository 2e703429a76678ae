#pragma once
// The transport and zoom steps of a scripted show: {"transport": "hold" | "roll" | "restart" |
// "next_slide" | "prev_slide" | "resume" | "swap"} presses that key (a disabled key is refused),
// {"zoom": [row, shot, "A" | "B", zoom, cx, cy]} sets the shot's zoom on that scene side. After
// every step the slide shows on Program are timed as the frame times them; their file changes
// are the lines reported.
#include "app/desk_hooks/transport_keys.h"
#include "base/result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace app {

// Runs the step when it is a transport or zoom step; false when it is neither.
korvane::Result<bool> run_transport_step(Transport& transport, const std::string& name, const nlohmann::json& value);
// One frame of the slide shows: "slide {input} → {file}" per file put into an input.
std::vector<std::string> slide_frame_lines(const ShowModel& model, SlideTimers& slides, Clock::time_point now);

}  // namespace app
