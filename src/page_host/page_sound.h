#pragma once
// A page's own sound output: a null sink on the PulseAudio-compatible server (PulseAudio, or
// PipeWire's PulseAudio server) that the browser plays into through PULSE_SINK and whose
// monitor OBS captures, so each page has its own strip. Through `pactl`, which finds the server
// as every PulseAudio client does ($PULSE_SERVER, else the user's own).
#include "base/result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace page_host {

struct PageSink {
    std::string name;
    std::uint32_t module = 0;  // the server's module index, to unload it by
    // The server's address as `pactl` found it, handed to the browser, whose own folders (and so
    // its idea of where the user's server is) are the page's.
    std::string server;
    std::string monitor() const { return name + ".monitor"; }
};

// Whether an audio device's name or id is one of the pages' own sinks or their monitors (named
// after their browsers' window class), which are no speakers.
bool is_page_sink(std::string_view device);

korvane::Result<PageSink> make_page_sink(const std::string& name);
void remove_page_sink(const PageSink& sink);
// Unloads the null sinks whose names `left_behind` picks (those of a Korvane that was killed).
void remove_page_sinks_if(const std::function<bool(const std::string& name)>& left_behind);

}  // namespace page_host
