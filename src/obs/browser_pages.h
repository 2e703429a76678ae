#pragma once
// Where Korvane's web pages run: web-page and scrolling-text shots, the guest room's hidden pages,
// the browser engine's warm-up and the render check all need OBS's "browser_source", which some
// OBS builds (Debian's) don't have. This is the one place that decides that this OBS can't make
// one, so that a stand-in page host can later take over there.
#include "private_obs/input_kind_candidates.h"
#include "show_records/source_kinds.h"

namespace obs {

// The kinds OBS offers are known and hold no browser source (not read yet: false, OBS answers
// for itself then).
bool lacks_browser_source(const InputKindMap& kinds);
// A shot of the kind is made as a browser source.
bool needs_browser_source(show::SourceType type);

// A shot's refusal on such an OBS, as its tile and Properties say it.
inline constexpr const char* no_browser_source_refusal = "this OBS has no browser source";

}  // namespace obs
