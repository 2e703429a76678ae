#pragma once
// The changes to the settings' layouts that Build asks of whoever holds the settings, made
// there: the operator's own layouts and the set the layout chooser shows are written at once by
// `write` (false when the file could not be written), and a change it could not write is undone,
// so the layouts held stay the ones the file has. The layout templates go with the next save.
#include "settings/app_settings.h"

#include <cstddef>
#include <functional>

namespace settings {

using WriteNow = std::function<bool(const AppSettings&)>;

// A layout of the operator's own kept (replacing the one of its name) and Mine shown; false when
// it could not be written.
bool keep_my_layout(AppSettings& settings, SavedLayout layout, const WriteNow& write);
// The operator's layout at `position` deleted; false when there is none or it could not be written.
bool delete_my_layout(AppSettings& settings, std::size_t position, const WriteNow& write);
// The layout chooser's set, a setting of its own kept at once (nothing is undone for it).
void show_layout_set(AppSettings& settings, show::LayoutSet set, const WriteNow& write);

}  // namespace settings
