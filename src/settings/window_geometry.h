#pragma once
// Where a monitor window stood and how big it was, so that each monitor window opens again
// where the operator left it. The settings keep one per window id in `window_geometry`.
#include "json/json.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace settings {

using PointF = std::pair<float, float>;  // x, y or width, height, in points

struct WindowGeometry {
    std::optional<PointF> pos;  // top-left corner on the screen; none until seen on screen
    PointF size{0.0f, 0.0f};    // the content size; (0, 0): no size known
    bool applied = false;       // never stored: handed to the window in this run
    bool operator==(const WindowGeometry&) const = default;
};

// The content size a monitor window gets when none is stored; none for other window ids.
std::optional<PointF> default_window_size(std::string_view window_id);

// The window's entry, inserted (no position, size 0 by 0) when there is none.
WindowGeometry& geometry_entry(std::map<std::string, WindowGeometry>& geometries, std::string_view window_id);

// What a window being built is given: its content size and, when known, its position. Given
// once (`applied` then holds); afterwards the window keeps the geometry it has.
struct OpenGeometry {
    std::optional<PointF> content_size;
    std::optional<PointF> position;
};
OpenGeometry take_open_geometry(WindowGeometry& geometry, PointF default_size);

// Records the window's place and content size as the window system reports them. The content
// size (not the frame's) is kept, so that a window opens again with the size it had.
void record_geometry(WindowGeometry& geometry, PointF position, PointF content_size);

// The window closed: opened again in this run, it goes back where it was.
void window_closed(WindowGeometry& geometry);

}  // namespace settings

template <>
struct json::Record<settings::WindowGeometry> {
    static constexpr std::string_view name = "WindowGeometry";
    static auto fields() {
        using W = settings::WindowGeometry;
        return json::fields(json::field("pos", &W::pos), json::field("size", &W::size));
    }
};
