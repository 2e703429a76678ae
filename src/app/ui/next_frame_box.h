#pragma once
// Where the next framed widget (a combo's frame, after SetNextItemWidth) will be drawn. A combo is
// noted before it is drawn, and once its list is open ImGui's last item is the list's window, so
// its note takes this box.
#include "app/ui/widgets.h"

namespace app::ui {

DrawnItem::Box next_frame_box();

}  // namespace app::ui
