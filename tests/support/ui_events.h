#pragma once
// Picking UiEvent messages of one variant out of what a test collected, in order.
#include "obs/ui_event.h"

#include <variant>
#include <vector>

namespace test_support {

template <class T>
std::vector<T> events_of(const std::vector<obs::UiEvent>& events) {
    std::vector<T> found;
    for (const auto& event : events) {
        if (auto value = std::get_if<T>(&event)) found.push_back(*value);
    }
    return found;
}

}  // namespace test_support
