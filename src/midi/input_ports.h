#pragma once
// The ALSA sequencer's input ports with their addresses, for a listing.
#include "base/result.h"

#include <string>
#include <vector>

namespace midi {

struct InputPort {
    int client = 0;
    int port = 0;
    std::string name;  // "client:port" by name
};

// Every readable port of the other clients; why not when the sequencer can't be opened
// ("couldn't initialize MIDI input: …").
korvane::Result<std::vector<InputPort>> input_ports_with_addresses();

}  // namespace midi
