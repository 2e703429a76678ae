#pragma once
// Who shows Korvane's web pages on this OBS, as the render check found: OBS's own browser source,
// Korvane's page host (a Chromium window per page, which OBS captures), or nobody.
#include <cstdint>

namespace obs {

enum class PagesShownBy : std::uint8_t { BrowserSource, PageHost, Nobody };

}  // namespace obs
