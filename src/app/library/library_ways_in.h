#pragma once
// The ways files come into the show's Media Library, said where the operator looks for them:
// beside the folder the Library lists, and in full while it lists nothing yet.
#include <string>

namespace app {

// The folder row's "⬇ Drop files to add", with where a drop goes.
void library_drop_hint();

// Under an empty Library: dropping files onto the window, Browse… with 📥 in a shot, Bulk
// Media's copy, and the listed folder itself (`folder`, as shown to the operator) with 🔄
// Rescan. True when its link to Bulk Media was clicked.
bool library_ways_in(const std::string& folder);

}  // namespace app
