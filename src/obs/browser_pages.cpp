/*
 * Answers which shot types need a browser source and whether the kinds read from OBS lack it.
 */
#include "obs/browser_pages.h"

namespace obs {

bool lacks_browser_source(const InputKindMap& kinds) {
    return !kinds.empty() && !kinds.contains(InputRole::BrowserSource);
}

bool needs_browser_source(show::SourceType type) {
    return type == show::SourceType::BrowserSource || type == show::SourceType::ScrollText;
}

}  // namespace obs
