// ui portrait-editor: the tall canvas over a fixture of tiles, drags of a tile's picture
// ("part"), its corner ("size") or its grip ("move") replayed, and every frame's edit printed.
// The edits are applied to the fixture's tiles as the App would.
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/ui/portrait_editor.h"
#include "geometry_args.h"
#include "input_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>

namespace {

// Raised for a fixture that parses as JSON but describes no usable tile. Having its own type lets
// ui_portrait_editor report it just as it reports nlohmann's exceptions, with the fixture's name
// and exit code 1.
struct TileFixtureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The fallback stands in only for a missing key. A key that is there with the wrong shape, null
// included, throws, so a typing slip in a fixture isn't drawn as a default tile.
app::Point2 point_of(const nlohmann::json& j, const char* key, app::Point2 fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw TileFixtureError(fmt::format("\"{}\" takes two numbers", key));
    return {v[0].get<float>(), v[1].get<float>()};
}

std::optional<show::LayoutPart> part_named(const std::string& name) {
    using P = show::LayoutPart;
    if (name == "Background") return P{P::Background{}};
    if (name == "Screen") return P{P::Screen{}};
    if (name == "Host") return P{P::Host{}};
    if (name == "Custom") return P{P::Custom{}};
    if (name == "Title") return P{P::Title{}};
    if (name == "LowerThird") return P{P::LowerThird{}};
    // The number follows the space: "Guest 2" gives substr(6) = "2" and so Guest{2}. "Custom"
    // alone was matched above as a part of its own, and "Custom 2" becomes CustomN{2}.
    if (name.starts_with("Guest ")) return P{P::Guest{static_cast<std::uint32_t>(std::stoul(name.substr(6)))}};
    if (name.starts_with("Custom ")) return P{P::CustomN{static_cast<std::uint32_t>(std::stoul(name.substr(7)))}};
    return std::nullopt;
}

app::PictureTile tile_from(const nlohmann::json& j, std::size_t index) {
    if (!j.is_object()) throw TileFixtureError("a tile is not an object");
    app::PictureTile tile;
    // Without "min" and "max" a tile spans 0,0 to 1,1.
    tile.min = point_of(j, "min", {0, 0});
    tile.max = point_of(j, "max", {1, 1});
    tile.pan = point_of(j, "pan", {0, 0});
    tile.pan_travel = point_of(j, "pan_travel", {0, 0});
    // The index is the count of tiles read so far, so tiles without a "row" are numbered 0, 1, 2
    // in fixture order.
    tile.row = j.value("row", index);
    // Folds every number except 1 to 0, so "fit": 5 acts like a missing "fit".
    tile.fit = j.value("fit", 0) == 1 ? 1 : 0;
    if (j.contains("label")) tile.label = j.at("label").get<std::string>();
    // A "part" wins over "shot"; with neither, the target keeps its default value.
    if (j.contains("part")) {
        const auto name = j.at("part").get<std::string>();
        const auto part = part_named(name);
        if (!part) throw TileFixtureError(fmt::format("\"{}\" is no part (Host, Screen, Guest N, Custom N, …)", name));
        tile.target = {app::PortraitTarget::Tag::Part, *part, {}};
    } else if (j.value("shot", false)) {
        // The new id sets this tile's target apart from other shot tiles, which tile_index needs
        // to find it again by target.
        tile.target = {app::PortraitTarget::Tag::Shot, {}, app::ShotId::new_v4()};
    }
    return tile;
}

std::string point_text(app::Point2 p) { return fmt::format("{:.4f},{:.4f}", p.x, p.y); }

// Edits name a target, not a position, so this maps them back to a tile. When two tiles share a
// target, the first one takes the edit.
std::optional<std::size_t> tile_index(const std::vector<app::PictureTile>& tiles, const app::PortraitTarget& target) {
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].target == target) return i;
    return std::nullopt;
}

// Prints the edit and applies its place and pan to the tiles.
void take_edit(std::vector<app::PictureTile>& tiles, const app::PortraitEdit& edit) {
    std::vector<std::string> parts;
    // A selection is only printed; canvas.picked stays as the fixture set it.
    if (edit.select) parts.push_back(fmt::format("select row={} at={}", edit.select->row, point_text(edit.select->point)));
    if (edit.place)
        if (auto i = tile_index(tiles, edit.place->target)) {
            // An edit whose target matches no tile prints nothing here and changes nothing.
            parts.push_back(fmt::format("place tile={} min={} max={}", *i, point_text(edit.place->min), point_text(edit.place->max)));
            tiles[*i].min = edit.place->min;
            tiles[*i].max = edit.place->max;
            tiles[*i].has_own_place = true;
        }
    if (edit.pan)
        if (auto i = tile_index(tiles, edit.pan->first)) {
            parts.push_back(fmt::format("pan tile={} pan={}", *i, point_text(edit.pan->second)));
            tiles[*i].pan = edit.pan->second;
        }
    if (edit.dragged) parts.push_back("dragged");
    if (edit.committed) parts.push_back("committed");
    std::string line;
    for (const auto& p : parts) line += (line.empty() ? "" : " ") + p;
    // Each call prints exactly one line, so the output can be counted against the frames drawn.
    fmt::print("{}\n", line.empty() ? "nothing" : line);
}

}  // namespace

int ui_portrait_editor(const std::vector<std::string>& args) {
    if (args.size() < 2) return 2;
    const auto opts = geometry_args::options(args, 2, {"--drag", "--png"}, {});
    if (!opts) return 2;
    const auto text = read_input_text(args[1]);
    if (!text) {
        std::fprintf(stderr, "ui: %s\n", text.error().c_str());
        return 1;
    }
    app::ui::PortraitCanvas canvas;
    try {
        const auto j = nlohmann::json::parse(*text);
        if (!j.is_object() || !j.contains("tiles") || !j.at("tiles").is_array())
            throw TileFixtureError("the fixture needs a list of \"tiles\"");
        for (const auto& t : j.at("tiles")) canvas.tiles.push_back(tile_from(t, canvas.tiles.size()));
        canvas.phone_areas = j.value("phone_areas", false);
        // Read after the tiles because it indexes them: with three tiles, 2 is the last valid
        // value and 3 is refused.
        if (j.contains("picked")) {
            const auto i = j.at("picked").get<std::size_t>();
            if (i >= canvas.tiles.size()) throw TileFixtureError("\"picked\" names no tile");
            canvas.picked = canvas.tiles[i].target;
        }
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "ui: %s: %s\n", args[1].c_str(), e.what());
        return 1;
    } catch (const TileFixtureError& e) {
        std::fprintf(stderr, "ui: %s: %s\n", args[1].c_str(), e.what());
        return 1;
    }
    // 270 by 480 is 9:16. With the 20 pixel offset on each side it fills the runner's 310 by 520
    // picture: 20 + 270 + 20 and 20 + 480 + 20.
    canvas.min = ImVec2(20, 20);
    canvas.size = ImVec2(270, 480);
    const auto png = opts->value("--png");
    PanelRunner runner(310, 520, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    // Kept outside the body so that a drag begun in one frame is still held in the next.
    app::PointerHold hold;
    app::ui::Recorder drawn;
    // Runs once per frame with an empty edit. Applying the edit to canvas.tiles before returning
    // means the next frame draws the tiles where this one left them.
    auto body = [&] {
        app::PortraitEdit edit;
        app::ui::portrait_editor(canvas, hold, edit);
        take_edit(canvas.tiles, edit);
    };
    for (const auto& drag : opts->all("--drag")) {
        // For "move:2:0.1,-0.05" the colons are at 4 and 6, giving the area "move", the index 2
        // and the distance "0.1,-0.05". Without a first colon the second search starts at npos and
        // finds nothing either.
        const auto first = drag.find(':'), second = drag.find(':', first == std::string::npos ? first : first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            std::fprintf(stderr, "ui: '%s' is no drag (part, size or move, a tile index, then :DX,DY)\n", drag.c_str());
            return 1;
        }
        const auto index = std::stoul(drag.substr(first + 1, second - first - 1));
        // Looked up anew for each drag, so a later drag starts from where the earlier ones left
        // the tile.
        const auto from = app::ui::portrait_drag_point(canvas, index, drag.substr(0, first));
        if (!from) {
            std::fprintf(stderr, "ui: '%s' names no tile or area (part, size, move)\n", drag.c_str());
            return 1;
        }
        const auto d = geometry_args::numbers(drag.substr(second + 1), 2);
        fmt::print("drag {}\n", drag);
        // The distance is a fraction of the canvas: 0.1,-0.05 moves the pointer 27 pixels right
        // and 24 up.
        runner.drag(*from, ImVec2(d[0] * canvas.size.x, d[1] * canvas.size.y), body, drawn);
    }
    // With no drags to replay, one frame is still drawn, so there is an edit line and something
    // for --png to show.
    if (opts->all("--drag").empty()) runner.frame(body, drawn);
    if (png && !runner.write_png()) return 1;
    return 0;
}
