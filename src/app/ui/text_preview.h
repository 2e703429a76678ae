#pragma once
// The words of a text file, shown where its picture would be: the file's words, why they could
// not be read, or a note that it holds none.
#include "base/result.h"

#include <string>

namespace bulk_media_window {

// The contents of the preview's scroll area: one label wrapped 10 points inside its width.
void text_preview_body(const korvane::Result<std::string>& preview);

}  // namespace bulk_media_window
