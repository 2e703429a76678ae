#pragma once
// "⚠ Delete Layer?": the confirmation of a layer delete that touches Program.

namespace app {
class BuildDesk;
}

namespace app::ui {

// While a delete is pending, its confirmation; carries out what the operator chose.
void delete_layer_dialog(BuildDesk& build);

}  // namespace app::ui
