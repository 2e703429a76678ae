// ui box-editor: the box editor over a fixture picture, drags of the selected box and clicks
// replayed, the picture printed after each.
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/ui/box_editor.h"
#include "app/ui/box_editor_overlays.h"
#include "geometry_args.h"
#include "input_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

// A fixture's mistake, told as such.
struct FixtureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The match is exact, capitals included: "heart" finds nothing, and item_from then lists the valid
// names in its error.
std::optional<show::MaskShape> mask_named(const std::string& name) {
    static const std::pair<const char*, show::MaskShape> names[] = {
        {"None", show::MaskShape::None},       {"Rounded", show::MaskShape::Rounded}, {"Pill", show::MaskShape::Pill},
        {"Ellipse", show::MaskShape::Ellipse}, {"Circle", show::MaskShape::Circle},   {"Heart", show::MaskShape::Heart}};
    for (const auto& [text, shape] : names)
        if (name == text) return shape;
    return std::nullopt;
}

// Only an absent key gives the fallback. A key that is there with a value the type can't take
// becomes a FixtureError, because ui_box_editor catches that type and not the JSON library's own
// exceptions.
template <typename T>
T value_or(const nlohmann::json& object, const char* key, T fallback) {
    if (!object.contains(key)) return fallback;
    try {
        return object.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw FixtureError(fmt::format("\"{}\" has the wrong type", key));
    }
}

// Builds one item in two stages: PictureItem::make gets the rectangle, target and look, then the
// optional keys overwrite single fields of the result. The canvas size is needed for the first
// stage, so fixture_from reads it before the items.
app::PictureItem item_from(const nlohmann::json& j, float canvas_w, float canvas_h) {
    if (!j.is_object()) throw FixtureError("an item is not an object");
    const auto r = value_or<std::vector<float>>(j, "rect", {0, 0, 1, 1});
    if (r.size() != 4) throw FixtureError("\"rect\" takes four numbers");
    const bool shot = value_or<bool>(j, "shot", true);
    // Row and place start at 0, 0; "at" may replace them further down.
    const app::ItemTarget target{shot ? app::ItemTarget::Tag::OneShot : app::ItemTarget::Tag::WholeLayer, 0, 0};
    app::ItemLook look;
    // Each item gets a fresh id, by which "band_of", "multi" and toggle requests refer to it
    // later.
    look.shot_id = app::ShotId::new_v4();
    if (j.contains("source_size")) {
        const auto s = value_or<std::vector<std::uint32_t>>(j, "source_size", {});
        if (s.size() != 2) throw FixtureError("\"source_size\" takes two numbers");
        look.source_size = std::pair{s[0], s[1]};
    }
    look.opacity = value_or<float>(j, "opacity", 1.0f);
    auto item = app::PictureItem::make(std::nullopt, target, value_or<std::string>(j, "name", ""),
                                       show::Placement{show::Placement::Custom{r[0], r[1], r[2], r[3]}}, canvas_w,
                                       canvas_h, app::ItemSource{}, look);
    // The fallback is the item's own value, here and in similar lines below, so an absent key
    // keeps what make() set.
    item.place_locked = value_or<bool>(j, "place_locked", item.place_locked);
    item.fills_frame = value_or<bool>(j, "fills_frame", item.fills_frame);
    if (j.contains("at")) {
        const auto at = value_or<std::vector<std::size_t>>(j, "at", {});
        if (at.size() != 2) throw FixtureError("\"at\" takes a row and a place");
        // "at": [2, 1] puts the item at row 2, place 1.
        item.target.layer = at[0];
        item.target.shot = at[1];
    }
    if (j.contains("loaded_rect")) {
        const auto l = value_or<std::vector<float>>(j, "loaded_rect", {});
        if (l.size() != 4) throw FixtureError("\"loaded_rect\" takes four numbers");
        // Replaces the starting rectangle only; the current one stays as built from "rect".
        item.start_rect = {l[0], l[1], l[2], l[3]};
    }
    item.fits_box = value_or<std::uint8_t>(j, "fits_box", item.fits_box);
    item.can_mask = value_or<bool>(j, "can_mask", item.can_mask);
    item.own_size = value_or<bool>(j, "own_size", item.own_size);
    item.keeps_placement = value_or<bool>(j, "keeps_placement", item.keeps_placement);
    if (j.contains("fixed_aspect")) item.fixed_aspect = value_or<float>(j, "fixed_aspect", 1.0f);
    // An absent "mask" goes through the same lookup as the name "None", so no special case is
    // needed.
    const auto mask = value_or<std::string>(j, "mask", "None");
    const auto shape = mask_named(mask);
    if (!shape) throw FixtureError(fmt::format("\"{}\" is no mask shape (None, Rounded, Pill, Ellipse, Circle, Heart)", mask));
    item.mask_shape = *shape;
    if (j.contains("crop")) {
        const auto c = value_or<std::vector<float>>(j, "crop", {});
        if (c.size() != 4) throw FixtureError("\"crop\" takes four numbers: left, right, top, bottom");
        item.crop = {c[0], c[1], c[2], c[3]};
    }
    if (j.contains("mask_fit")) {
        // Each part may be left out and then keeps its value. A "mask_fit" that isn't an object
        // changes nothing, since no key is found in it.
        const auto fit = value_or<nlohmann::json>(j, "mask_fit", nlohmann::json::object());
        item.mask_fit.size = value_or<float>(fit, "size", item.mask_fit.size);
        item.mask_fit.x = value_or<float>(fit, "x", item.mask_fit.x);
        item.mask_fit.y = value_or<float>(fit, "y", item.mask_fit.y);
        item.mask_fit.rotation = value_or<float>(fit, "rotation", item.mask_fit.rotation);
    }
    return item;
}

// `multi` holds the ids of items in `picture`, not their indexes, because that is what the box
// editor call takes.
struct Fixture {
    app::PipPicture picture;
    std::vector<app::ShotId> multi;
};

// Reads the canvas, then the items, then the keys that point at items by index, which can only be
// checked once the items are there. Mistakes it finds are thrown as FixtureError.
Fixture fixture_from(const std::string& text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw FixtureError(fmt::format("not JSON: {}", e.what()));
    }
    if (!j.is_object()) throw FixtureError("the fixture is not an object");
    Fixture f;
    auto& p = f.picture;
    const auto canvas = value_or<std::vector<float>>(j, "canvas", {1920, 1080});
    if (canvas.size() != 2 || !(canvas[0] > 0) || !(canvas[1] > 0)) throw FixtureError("\"canvas\" takes a width and a height above 0");
    p.canvas_w = canvas[0];
    p.canvas_h = canvas[1];
    const auto items = value_or<nlohmann::json>(j, "items", nlohmann::json::array());
    for (const auto& item : items) p.items.push_back(item_from(item, p.canvas_w, p.canvas_h));
    // "band_of": the person item whose name band this item is.
    for (std::size_t i = 0; i < p.items.size(); ++i) {
        if (!items[i].contains("band_of")) continue;
        const auto person = value_or<std::size_t>(items[i], "band_of", 0);
        if (person >= p.items.size() || person == i) throw FixtureError(fmt::format("\"band_of\" of item {} names no other item", i));
        p.items[i].follows_person = p.items[person].shot_id;
    }
    // Not checked against the number of items; print_picture reports an index past the end as
    // "selected=none".
    p.selected = value_or<std::size_t>(j, "selected", 0);
    const auto mode = value_or<std::string>(j, "mode", "Place");
    if (mode == "Place") p.mode = app::BoxEditMode::Place;
    else if (mode == "Crop") p.mode = app::BoxEditMode::Crop;
    else if (mode == "Mask") p.mode = app::BoxEditMode::Mask;
    else throw FixtureError(fmt::format("\"{}\" is no mode (Place, Crop, Mask)", mode));
    p.keep_frame_shape = value_or<bool>(j, "keep_frame_shape", false);
    for (auto index : value_or<std::vector<std::size_t>>(j, "multi", {})) {
        if (index >= p.items.size()) throw FixtureError(fmt::format("\"multi\" names item {}, which is not there", index));
        f.multi.push_back(*p.items[index].shot_id);
    }
    return f;
}

const char* mode_name(app::BoxEditMode mode) {
    switch (mode) {
        case app::BoxEditMode::Place: return "Place";
        case app::BoxEditMode::Crop: return "Crop";
        case app::BoxEditMode::Mask: return "Mask";
    }
    // Reached only by a value outside the three cases.
    return "Place";
}

void print_picture(const app::PipPicture& p, const app::BoxEditorRequests& requests) {
    if (p.selected < p.items.size()) fmt::print("selected={} mode={}\n", p.selected, mode_name(p.mode));
    else fmt::print("selected=none mode={}\n", mode_name(p.mode));
    for (std::size_t i = 0; i < p.items.size(); ++i) {
        const auto& r = p.items[i].rect;
        fmt::print("item {} \"{}\" rect={:.4f},{:.4f},{:.4f},{:.4f}\n", i, p.items[i].name, r.x, r.y, r.w, r.h);
    }
    // The request names a shot id; it is printed as the item's index, which stays the same from
    // run to run while the ids are made anew.
    if (requests.toggle)
        for (std::size_t i = 0; i < p.items.size(); ++i)
            if (p.items[i].shot_id == requests.toggle) fmt::print("toggle={}\n", i);
    if (requests.clear) fmt::print("clear\n");
    if (const auto* item = p.selected_item()) {
        // Place mode adds no line of its own, since the rectangles above already show its result.
        if (p.mode == app::BoxEditMode::Crop)
            fmt::print("crop {:.4f} {:.4f} {:.4f} {:.4f}\n", item->crop.left, item->crop.right, item->crop.top,
                       item->crop.bottom);
        else if (p.mode == app::BoxEditMode::Mask)
            fmt::print("mask {:g} {:.4f}\n", item->mask_fit.rotation, item->mask_fit.size);
    }
}

// The tool bar and the box options as drawn: "tool BUTTON enabled|disabled: HOVER" and the rest.
void print_tool_bar(const app::ui::Recorder& drawn) {
    // Buttons count as tools only until the first checkbox; those drawn after it belong to
    // something else and are left out. Choices are printed wherever they stand.
    bool past_bar = false;
    for (const auto& item : drawn.items) {
        if (item.kind == "choice" || (item.kind == "button" && !past_bar))
            fmt::print("tool {}{} {}: {}\n", item.label, item.selected ? " (current)" : "",
                       item.enabled ? "enabled" : "disabled", item.hover);
        else if (item.kind == "checkbox")
            fmt::print("option {} {}{}\n", item.label, item.selected ? "ticked" : "unticked",
                       item.enabled ? "" : " (disabled)");
        else if (item.kind == "slider" && item.label == "opacity")
            fmt::print("opacity slider {}{}{}\n", item.enabled ? "enabled" : "disabled", item.hover.empty() ? "" : ": ",
                       item.hover);
        else if (item.kind == "text" && item.label.starts_with("  "))
            fmt::print("place{}\n", item.label);
        // Set after the item is printed, so the checkbox itself still gets its option line.
        if (item.kind == "checkbox") past_bar = true;
    }
}

// How far from the mask's centre a "turn:@DEGREES" drag ends: far, so that the whole pixels the
// pointer lands on move the angle by hundredths of a degree only.
constexpr float turn_reach = 2000;

// Where a drag ends, moved by fractions of the picture area (Place mode) or of the selected box's
// picture (Crop and Mask mode); "turn:@DEGREES" ends at that angle from straight up, clockwise.
std::optional<ImVec2> drag_by(const app::ui::BoxEditorView& view, const app::PipPicture& picture,
                              std::pair<float, float> from, const std::string& text) {
    // These are the grab points of the last frame drawn, so a frame must have run since the
    // picture last changed.
    const auto& handles = app::ui::last_box_editor_grabs();
    if (text.starts_with("turn:@")) {
        if (!handles.mask_centre) return std::nullopt;
        // Six characters are cut, the length of "turn:@". For "turn:@90" the angle is about
        // 1.5708, its sine 1 and its cosine near 0, so the drag ends 2000 to the right of the
        // mask's centre. The cosine is subtracted because screen y grows downwards, which puts 0
        // degrees straight up.
        const auto a = geometry_args::numbers(text.substr(6), 1)[0] * 0.017453292f;
        return ImVec2(handles.mask_centre->x + turn_reach * std::sin(a) - from.first,
                      handles.mask_centre->y - turn_reach * std::cos(a) - from.second);
    }
    // Takes what follows the colon: "body:0.1,0" gives 0.1 and 0. Over a picture area 400 wide
    // that is 40 pixels to the right; in Crop mode, with the selected picture 200 wide, it is 20.
    const auto d = geometry_args::numbers(text.substr(text.find(':') + 1), 2);
    const bool by_picture = picture.mode != app::BoxEditMode::Place && handles.selected_picture;
    const float w = by_picture ? handles.selected_picture->w : view.area.w;
    const float h = by_picture ? handles.selected_picture->h : view.area.h;
    return ImVec2(d[0] * w, d[1] * h);
}

// One action of the command line, in the order given.
struct Action {
    bool drag = false;
    std::string text;
    // Set by --shift for a click only; a drag can't carry it.
    bool shift = false;
};

}  // namespace

// Returns 2 for a command line it can't use, 1 after printing why the run failed, and 0 when done.
// Presses run first, then drags and clicks in their given order, and each works on the picture the
// one before left.
int ui_box_editor(const std::vector<std::string>& args) {
    if (args.size() < 2) return 2;
    std::vector<Action> actions;
    std::optional<std::string> png;
    bool overlay = false;
    bool dump = false;
    std::vector<std::string> presses;
    std::optional<app::BoxEditMode> mode;
    // An option that takes a value needs one more argument after it; as the last word it falls
    // through to the final else and ends with 2. "--shift" applies to the latest action, which
    // must be a click, as in "--click 0.5,0.5 --shift".
    for (std::size_t i = 2; i < args.size(); ++i) {
        const auto& a = args[i];
        if (a == "--overlay") overlay = true;
        else if (a == "--dump") dump = true;
        else if (a == "--press" && i + 1 < args.size()) presses.push_back(args[++i]);
        else if (a == "--mode" && i + 1 < args.size()) {
            const auto& m = args[++i];
            if (m == "place") mode = app::BoxEditMode::Place;
            else if (m == "crop") mode = app::BoxEditMode::Crop;
            else if (m == "mask") mode = app::BoxEditMode::Mask;
            else return 2;
        }
        else if (a == "--shift" && !actions.empty() && !actions.back().drag) actions.back().shift = true;
        else if ((a == "--drag" || a == "--click" || a == "--png") && i + 1 < args.size()) {
            if (a == "--png") png = args[++i];
            else actions.push_back({a == "--drag", args[++i], false});
        } else return 2;
    }
    const auto text = read_input_text(args[1]);
    if (!text) {
        std::fprintf(stderr, "ui: %s\n", text.error().c_str());
        return 1;
    }
    Fixture fixture;
    try {
        fixture = fixture_from(*text);
    } catch (const FixtureError& e) {
        std::fprintf(stderr, "ui: %s: %s\n", args[1].c_str(), e.what());
        return 1;
    }
    auto& picture = fixture.picture;
    // The option wins over the fixture's "mode".
    if (mode) picture.mode = *mode;

    PanelRunner runner(600, 500, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    app::ui::Recorder drawn;
    app::ui::BoxEditorView view;
    app::BoxEditorRequests requests;
    std::optional<std::pair<std::size_t, std::size_t>> banner;
    auto body = [&] {
        // A new call each frame, so its requests last one frame only; the lines after box_editor
        // copy them out. Without that, a request made partway through a click's frames would be
        // lost before printing.
        app::ui::BoxEditorCall call;
        if (overlay) call.overlay = app::ScreenRect{40, 40, 480, 270};
        call.available_height = 480;
        call.multi = fixture.multi;
        // The view is kept for the actions below, which turn fractions into pixels by the area of
        // the latest frame.
        view = app::ui::box_editor(picture, call);
        if (call.requests.toggle) requests.toggle = call.requests.toggle;
        if (call.requests.clear) requests.clear = true;
        if (call.banner) banner = call.banner;
    };
    runner.frame(body, drawn);
    runner.frame(body, drawn);  // the picture area settles on the rows' height
    for (const auto& label : presses) {
        drawn.press.insert(label);
        runner.frame(body, drawn);
        // The label is gone from the set once its button was pressed. If it is still there to
        // erase, no enabled button had that label.
        if (drawn.press.erase(label)) {
            std::fprintf(stderr, "ui: no enabled \"%s\" in the box editor\n", label.c_str());
            return 1;
        }
        fmt::print("pressed {}\n", label);
        if (banner) fmt::print("banner request: row {}, place {}\n", banner->first, banner->second);
        // Cleared so that the next press doesn't report this request again.
        banner.reset();
        // One more frame draws the result of the press, so the next step starts from the new
        // layout.
        runner.frame(body, drawn);
    }
    for (const auto& action : actions) {
        // Starts empty for each action, so the print below shows only what this one asked for.
        requests = {};
        const auto colon = action.text.find(':');
        if (action.drag) {
            // For "rb:0.1,0.05" the grip is "rb". A missing colon and an unknown grip both leave
            // `from` empty, then `by`, and so end in the one message below.
            const auto from = colon == std::string::npos
                                  ? std::nullopt
                                  : app::ui::box_drag_point(view, picture, action.text.substr(0, colon));
            const auto by = from ? drag_by(view, picture, *from, action.text) : std::nullopt;
            if (!by) {
                std::fprintf(stderr,
                             "ui: '%s' is no drag of the selected box (Place: body, lt, rt, lb, rb; Crop: move, cl, cr, "
                             "ct, cb, clt, crt, clb, crb; Mask: body, size, turn; then :DX,DY, or turn:@DEGREES)\n",
                             action.text.c_str());
                return 1;
            }
            // `by` is only set when `from` is, so both can be read here.
            runner.drag(ImVec2(from->first, from->second), *by, body, drawn);
        } else {
            const auto at = geometry_args::numbers(action.text, 2);
            // Fractions of the area become window pixels: 0.5,0.5 in an area at 10,20 sized 400 by
            // 200 is the point 210,120.
            const ImVec2 point(view.area.x + at[0] * view.area.w, view.area.y + at[1] * view.area.h);
            ImGui::GetIO().KeyShift = action.shift;
            // Three frames make a click: the pointer arrives with the button up, presses, then
            // lets go. ImGui compares the button between frames, so press and release can't share
            // one.
            for (bool down : {false, true, false}) {
                runner.pointer(point, down);
                runner.frame(body, drawn);
            }
            // Shift is released and the pointer moved far outside, so neither affects the next
            // action nor leaves a hover in the last frame.
            ImGui::GetIO().KeyShift = false;
            runner.pointer(ImVec2(-1000, -1000), false);
            runner.frame(body, drawn);
        }
        print_picture(picture, requests);
    }
    // With no drags or clicks the picture is still printed once, after the presses.
    if (actions.empty()) print_picture(picture, requests);
    // `drawn` holds the last frame, so the tool bar is listed as it stands after the final action.
    if (dump) print_tool_bar(drawn);
    if (png && !runner.write_png()) return 1;
    return 0;
}
