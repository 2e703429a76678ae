#pragma once
// Bringing an existing shot's OBS sources up to date after an edit, and its level trim alone.
// These run as one-shot tasks beside the scene jobs, not in their queue: outcomes come back as
// ShotRenamed (after a rename), ShotUpdated (kind: the LoopingCheck) and Error; a slow one logs.
#include "obs/obs_handle.h"
#include "obs/shots/obs_shot.h"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace obs {

// Renames the shot's inputs when its name changed, then pushes its settings to the sides
// (0 "Korvane A", 1 "Korvane B"); a media input that was not playing is stopped again after.
// When OBS holds the rest of the shot already (both sides, recorded over this connection) and
// the edit changed only its items' look or its words, only those are sent (edit_push.h). A
// shot's updates run one after the other in the order made. Without a connection: "Not
// connected to OBS".
void update_shot_sources(ObsHandle& obs, ObsShot shot, std::vector<std::uint8_t> sides);
void update_shot_sources_both(ObsHandle& obs, ObsShot shot);
// Keeps the input's "Korvane level" trim at `trim_db` (none removes it); silent without a connection.
void set_shot_level(ObsHandle& obs, std::string input, std::optional<float> trim_db);

// The whole settings push of one update: renames, the push and the media state kept. `kind` is
// the shot input's kind, empty when this OBS has none. The shot as OBS now holds it (its inputs
// renamed) when the push went through.
boost::asio::awaitable<std::optional<ObsShot>> run_shot_update(std::shared_ptr<obsws::Client> client,
                                                               UiEventSender events, ObsShot shot, std::string kind,
                                                               std::vector<std::uint8_t> sides, CanvasSize canvas);

}  // namespace obs
