#pragma once
// An edit of a shot that OBS already holds whole, when it changed only the look of the shot's
// items or its words: only what changed is sent. Its new words first, then every item of the
// shot placed anew in both show scenes, in one request batch that OBS runs in that order (one
// plain request when that is all); a lower third whose box changed size then gets its band's
// rounded corners again.
#include "obs/shots/edit_scope.h"
#include "obs/shots/look_filters.h"
#include "obs/shots/obs_shot.h"

#include <boost/asio/awaitable.hpp>

#include <optional>
#include <string>
#include <utility>

namespace obs {

struct CanvasSize;

struct EditPush {
    EditScope scope;
    bool place = false;  // place the items even with the look unchanged (other work placed them since)
    // OBS's last answer about the own source's pixel size, when there was one. A size: the items
    // are placed without asking OBS. None inside (it had no picture yet): they are placed uncut and
    // the size is asked in the same batch; when OBS has one by then, the items are placed again
    // with it. No answer yet: the size is read once before placing. The push hands back what OBS
    // said.
    std::optional<std::optional<std::pair<float, float>>> source_size;
};

// `sent` is the shot as OBS holds it; `kind` the shot input's kind. The first refused request's
// error, or success.
boost::asio::awaitable<Outcome> push_shot_edit(obsws::Client& client, const ObsShot& shot, const ObsShot& sent,
                                               EditPush& push, std::string kind, CanvasSize canvas);

}  // namespace obs
