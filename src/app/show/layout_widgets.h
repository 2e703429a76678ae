#pragma once
// Two small widgets of the layout cards and the show content rows. Each only fills the request
// slot its caller gives; the caller carries the request out (adding a placeholder once its words
// are known, deleting a saved layout).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// "+ placeholder" on a row while the row's words entry is closed: a click writes the row's
// index into `request`.
void placeholder_button(bool entry_open, std::string_view row_name, std::size_t row,
                        std::optional<std::size_t>& request);
std::string placeholder_button_hover(std::string_view row_name);

// A saved layout to delete, by its position among the saved layouts.
struct LayoutDeleteRequest {
    std::size_t layout = 0;
    bool set = false;
};

// The saved layout's context-menu item "🗑 Delete this layout": a click records the request
// (the menu closes).
void delete_layout_menu_item(std::size_t layout, LayoutDeleteRequest& request);

inline constexpr const char* delete_layout_label = "🗑 Delete this layout";
inline constexpr const char* delete_layout_hover = "From Mine; groups made with it stay";

}  // namespace app
