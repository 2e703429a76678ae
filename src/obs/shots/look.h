#pragma once
// A shot's look in the show scenes: re-placing its remembered items (and refreshing the filters
// that depend on its box), and the build of a lower third: a band picture input with a text input
// centred on it.
#include "obs/obs_handle.h"
#include "obs/shots/inputs.h"
#include "obs/shots/obs_shot.h"
#include "obs/shots/placement.h"

#include <boost/asio/awaitable.hpp>

#include <string>
#include <vector>

namespace obs {

// Re-places the shot's remembered items in the sides, in order; the first failure ends it.
boost::asio::awaitable<obsws::Reply<void>> apply_look(std::vector<std::uint8_t> sides, CanvasSize canvas,
                                                      obsws::Client& client, const ObsShot& shot, bool refresh_filters);
// Where a lower third's band item goes, from the band picture's own size (OBS's when unreadable).
boost::asio::awaitable<ItemPlacement> band_item_placement(ItemId item, CanvasSize canvas, obsws::Client& client,
                                                          const ObsShot& shot, std::uint8_t side);
// Places a lower third's band item from the band picture's own size (OBS's when unreadable).
boost::asio::awaitable<obsws::Reply<void>> place_band_item(ItemId item, CanvasSize canvas, obsws::Client& client,
                                                           const ObsShot& shot, std::uint8_t side);
// The text item's centre on the band box.
std::pair<float, float> band_text_centre(const show::PlacedBox& box);
// A lower third's text item: centred on the band box, unscaled, unbounded, uncropped.
ItemPlacement text_placement(const show::PlacedBox& box, ItemId item, std::uint8_t side);
// A lower third's two inputs and their items; the error ends it only in the first four steps.
boost::asio::awaitable<obsws::Reply<ShotItems>> build_lower_third(std::string text_kind, CanvasSize canvas,
                                                                  obsws::Client& client, const InputNames& existing,
                                                                  const ObsShot& shot);

}  // namespace obs
