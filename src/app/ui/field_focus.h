#pragma once
// Hands the keyboard to a text field from outside its drawing: the next text field drawn under
// that row label (through app::ui) takes the focus, once.
#include <string>

namespace app::ui {

void focus_field(std::string label);

}  // namespace app::ui
