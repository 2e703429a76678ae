#pragma once
// A one-line text field bound to a std::string, noted with the frame's recorder.
#include <string>

namespace app::ui {

// Answers whether the text changed this frame; `hint` shows while it is empty.
bool text_field(const std::string& id, std::string& text, float width = 0, const char* hint = nullptr,
                const char* hover = nullptr);

}  // namespace app::ui
