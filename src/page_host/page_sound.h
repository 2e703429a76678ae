#pragma once
// A page's own sound output: a null sink on the PulseAudio-compatible server (PulseAudio, or
// PipeWire's PulseAudio server) that the browser plays into through PULSE_SINK and whose
// monitor OBS captures, so each page has its own strip. Through `pactl`, which finds the server
// as every PulseAudio client does ($PULSE_SERVER, else the user's own).
#include "base/result.h"

#include <cstdint>
#include <string>

namespace page_host {

struct PageSink {
    std::string name;
    std::uint32_t module = 0;  // the server's module index, to unload it by
    std::string monitor() const { return name + ".monitor"; }
};

korvane::Result<PageSink> make_page_sink(const std::string& name);
void remove_page_sink(const PageSink& sink);

}  // namespace page_host
