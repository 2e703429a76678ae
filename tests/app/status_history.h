#pragma once
// What the App's status line said over a test.
#include "app/app.h"

#include <optional>
#include <string>

namespace app_test {

// Whether the status line ever said exactly `text` (as an error or not, when `error` is given).
inline bool status_said(const App& app, const std::string& text, std::optional<bool> error = std::nullopt) {
    for (const auto& entry : app.status().history)
        if (entry.text == text && (!error || entry.is_error == *error)) return true;
    return false;
}

}  // namespace app_test
