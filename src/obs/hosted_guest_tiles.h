#pragma once
// The Live guests tiles and the green room where OBS has no browser source: each page runs in
// Korvane's page host, and its hidden input in "Korvane Required" is OBS's screen capture of the
// page's display (stills of it fill the tile's place or the green room's picture, as they do of a
// browser source). The page's sound comes in through a second hidden input, "{input} sound",
// captured from the page's own sink: heard in the operator's ears only (never streamed); a
// tile's is muted until the operator listens.
#include "obs/obs_handle.h"

#include <cstdint>
#include <string>

namespace obs {

// The sound input of a hidden page's input; the tile's.
std::string hidden_page_sound_input(const std::string& input);
std::string live_tile_sound_input(std::uint64_t tile);

// The green room's page shown (or sent to the address); as a scene job.
void show_hosted_green_room(ObsHandle& obs, std::string address);
// True (and the green room's page and inputs taken down) when it runs in the page host.
bool close_hosted_green_room(ObsHandle& obs);

// The tile's page shown (or sent to the address), its capture made; as a scene job.
void show_hosted_live_tile(ObsHandle& obs, std::uint64_t tile, std::string address);
// True (and the tile's sound muted or heard) when the tile's page runs in the page host.
bool set_hosted_live_tile_listen(ObsHandle& obs, std::uint64_t tile, bool listening);
// True (and the tile's page and inputs taken down) when the tile's page runs in the page host.
bool remove_hosted_live_tile(ObsHandle& obs, std::uint64_t tile);

}  // namespace obs
