// The Live guest looks editor: the stage as the look makes it, on stills of the host and of the
// guest in focus (each refreshed about three times a second while the editor is drawn), with the
// look's controls beside it. A change is saved, and in Show applied to the stage shots, once the
// pointer is let go, so a drag is saved once.
#include "app/app.h"
#include "app/guests/live_looks.h"
#include "app/guests/room_life.h"
#include "app/show/show_model.h"

#include "app/library/media_library.h"
#include "app/ui/layout_diagram.h"
#include "app/ui/mask_controls.h"
#include "app/ui/pick_lists.h"
#include "app/ui/widgets.h"
#include "guests/stage.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace {

// The OBS input of the first stage shot of these kinds (for the host: any host's picture).
std::optional<std::string> stage_input(const app::ShowModel& show, bool host, const std::string& guest) {
    for (const auto& row : show.layers)
        for (const auto& shot : row.shots) {
            auto key = shot.stage_of ? guests::parse_stage_key(*shot.stage_of) : std::nullopt;
            if (!key || shot.input_name.empty()) continue;
            if (!guests::is_full_picture(*key) && !guests::is_pip_picture(*key)) continue;
            if (host ? guests::is_host_key(*key) : !guests::is_host_key(*key) && key->payload == guest) return shot.input_name;
        }
    return std::nullopt;
}

ImU32 band_colour(const show::Rgb& rgb, float alpha = 1.0f) {
    return IM_COL32(rgb[0], rgb[1], rgb[2], static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255));
}

// A texture drawn to cover the rectangle, cut on one axis to the rectangle's shape.
void draw_cover(ImDrawList* draw, const app::StillTexture& texture, ImVec2 a, ImVec2 b) {
    const float rw = b.x - a.x, rh = b.y - a.y;
    if (rw <= 0 || rh <= 0 || texture.width == 0 || texture.height == 0) return;
    const float want = rw / rh, have = static_cast<float>(texture.width) / texture.height;
    ImVec2 uv0(0, 0), uv1(1, 1);
    if (have > want) {
        const float keep = want / have;
        uv0.x = (1 - keep) / 2, uv1.x = 1 - uv0.x;
    } else if (have < want) {
        const float keep = have / want;
        uv0.y = (1 - keep) / 2, uv1.y = 1 - uv0.y;
    }
    draw->AddImage(texture.id, a, b, uv0, uv1);
}

void label_at_centre(ImDrawList* draw, ImVec2 a, ImVec2 b, const char* text, ImU32 colour) {
    const ImVec2 size = ImGui::CalcTextSize(text);
    draw->AddText(ImVec2((a.x + b.x - size.x) / 2, (a.y + b.y - size.y) / 2), colour, text);
}

}  // namespace

void App::live_guest_looks_tab(bool companion) {
    auto& life = room_life();
    const auto canvas_size = show_->obs().canvas_size();
    const float cw = canvas_size.width > 0 ? canvas_size.width : 1920.0f;
    const float ch = canvas_size.height > 0 ? canvas_size.height : 1080.0f;

    // The guest in focus: the featured one, else the first in the places.
    std::optional<std::string> guest = guest_room_.current_live_guest;
    if (!guest && !guest_room_.lineup.empty()) guest = guest_room_.lineup.front();
    std::optional<std::string> guest_label;
    if (guest)
        if (const auto* listed = app::listed_guest(settings_, *guest)) guest_label = listed->label;
    keep_input_still(life.guest_still, guest ? stage_input(*show_, false, *guest) : std::nullopt);
    keep_input_still(life.host_still, stage_input(*show_, true, {}));
    const bool host_pip = settings_.live_host_pip;
    const auto& guest_picture = life.guest_still.texture;
    const auto& host_picture = life.host_still.texture;
    const auto& full_picture = host_pip ? guest_picture : host_picture;
    const auto& pip_picture = host_pip ? host_picture : guest_picture;

    const ImVec2 available = ImGui::GetContentRegionAvail();
    const auto size = app::looks_preview_size(available.x, available.y, life.looks_controls_width, cw, ch, companion);

    // The band pictures: the show's own lower-third picture, then the library's wide ones.
    std::optional<std::filesystem::path> lower_third;
    if (auto own = show_->services().lower_third_picture_path(); !own.empty()) lower_third = own;
    std::vector<app::BandPictureFile> files;
    for (const auto& entry : library_->show.listing) {
        if (entry.kind != media::MediaKind::Picture) continue;
        const auto* info = library_->show.info.get(entry.path);
        app::BandPictureFile file{entry.path, entry.name, std::nullopt, std::nullopt};
        if (info && info->width > 0 && info->height > 0) file.width = info->width, file.height = info->height;
        files.push_back(std::move(file));
    }
    const auto bands = app::band_picture_choices(lower_third, files, settings_.live_stage.graphic,
                                                 settings_.live_stage.recent_graphics);

    bool changed = false, rebuild = false;
    ImGui::BeginChild("looks_controls", ImVec2(size.controls_width, 0));
    live_looks_controls(bands, changed, rebuild);
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginGroup();
    changed = stage_preview(size.width, size.height, cw, ch, full_picture, pip_picture, guest_label) || changed;
    if (size.companion_width > 0) {
        ImGui::SameLine();
        // The 9:16 companion picture: the tall stage's corner box and bands in outline.
        const ImVec2 a = ImGui::GetCursorScreenPos();
        const ImVec2 b(a.x + size.companion_width, a.y + size.height);
        auto* draw = ImGui::GetWindowDrawList();
        draw->AddRectFilled(a, b, IM_COL32(24, 24, 24, 255));
        const auto tall = guests::portrait_stage(settings_.live_stage, cw, ch);
        for (const auto& r : {tall.pip, tall.band})
            draw->AddRect(ImVec2(a.x + r.x * (b.x - a.x), a.y + r.y * (b.y - a.y)),
                          ImVec2(a.x + (r.x + r.w) * (b.x - a.x), a.y + (r.y + r.h) * (b.y - a.y)),
                          IM_COL32(200, 200, 200, 255));
        ImGui::Dummy(ImVec2(size.companion_width, size.height));
    }
    ImGui::EndGroup();

    const bool held = ImGui::IsMouseDown(ImGuiMouseButton_Left) || ImGui::IsMouseDown(ImGuiMouseButton_Right) ||
                      life.looks_dragging;
    apply_looks_change(changed, rebuild, held, companion);
}

void App::apply_looks_change(bool changed, bool rebuild, bool held, bool window_form) {
    auto& life = room_life();
    if (changed || rebuild) life.looks_pending_apply = true;
    if (rebuild) life.looks_rebuild_pending = true;
    if (held || !life.looks_pending_apply) return;
    life.looks_pending_apply = false;
    const bool rebuild_now = std::exchange(life.looks_rebuild_pending, false);
    if (window_form)
        for (auto& look : settings_.live_stage_looks)
            if (look.name == settings_.live_stage_look) {
                look.stage = settings_.live_stage;
                look.host_pip = settings_.live_host_pip;
            }
    save_settings();
    if (mode_ != app::AppMode::Show) return;
    if (rebuild_now) rebuild_guest_stages();
    else guest_name_banners();
    refresh_spotlight_guest();
}

void App::refresh_spotlight_guest() {
    const auto& featured = guest_room_.current_live_guest;
    if (!featured) return;
    const auto state = guest_shot_state(*featured);
    if (state.in_preview || state.on_program) spotlight_guest(std::string(*featured));
}

bool App::stage_preview(float width, float height, float cw, float ch, const std::optional<app::StillTexture>& full,
                        const std::optional<app::StillTexture>& pip, const std::optional<std::string>& guest_label) {
    auto& life = room_life();
    auto& stage = settings_.live_stage;
    const bool host_pip = settings_.live_host_pip;
    const ImVec2 a = ImGui::GetCursorScreenPos();
    const ImVec2 b(a.x + width, a.y + height);
    ImGui::InvisibleButton("stage_preview", ImVec2(std::max(width, 1.0f), std::max(height, 1.0f)));
    auto geometry = guests::stage_layout(stage, cw, ch);
    auto to_screen = [&](const show::NormRect& r) {
        return std::pair(ImVec2(a.x + r.x * width, a.y + r.y * height),
                         ImVec2(a.x + (r.x + r.w) * width, a.y + (r.y + r.h) * height));
    };
    // Dragging the corner box moves it, snapping onto a margin corner when dropped near one; it is
    // saved once the pointer is let go. The drag counts from where the box was when it began, so a
    // snapped box can be pulled away again slowly.
    bool changed = false;
    const auto [pip_a, pip_b] = to_screen(geometry.pip);
    auto* kept = ImGui::GetStateStorage();
    const ImGuiID start_x = ImGui::GetID("drag_from_x"), start_y = ImGui::GetID("drag_from_y");
    if (ImGui::IsItemActivated()) {
        const ImVec2 at = ImGui::GetIO().MousePos;
        life.looks_dragging = at.x >= pip_a.x && at.x <= pip_b.x && at.y >= pip_a.y && at.y <= pip_b.y;
        kept->SetFloat(start_x, geometry.pip.x);
        kept->SetFloat(start_y, geometry.pip.y);
    }
    if (!ImGui::IsItemActive()) life.looks_dragging = false;
    if (life.looks_dragging) {
        const ImVec2 total = ImGui::GetMouseDragDelta(ImGuiMouseButton_Left, 0.0f);
        const show::NormRect from{kept->GetFloat(start_x), kept->GetFloat(start_y), geometry.pip.w, geometry.pip.h};
        const auto moved = guests::drag_box(from, true, 0, total.x / width, total.y / height, cw, ch);
        if (moved != geometry.pip) {
            stage.pip = std::array<float, 4>{moved.x, moved.y, moved.w, moved.h};
            geometry = guests::stage_layout(stage, cw, ch);
            changed = true;
        }
    }

    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(a, b, IM_COL32(24, 24, 24, 255));
    if (full) draw_cover(draw, *full, a, b);
    else {
        draw->AddRectFilled(a, b, IM_COL32(48, 48, 48, 255));
        label_at_centre(draw, a, b, host_pip ? "Guest" : "Host", IM_COL32(150, 150, 150, 255));
    }
    const auto [box_a, box_b] = to_screen(geometry.pip);
    draw->PushClipRect(a, b, true);
    if (pip) draw_cover(draw, *pip, box_a, box_b);
    else {
        draw->AddRectFilled(box_a, box_b, IM_COL32(70, 70, 70, 255));
        label_at_centre(draw, box_a, box_b, host_pip ? "Host" : "Guest", IM_COL32(150, 150, 150, 255));
    }
    // The names: the lower third of the one in the full picture, the band of the one in the box.
    const std::string guest_words = guest_label.value_or("Guest");
    std::string host_words(stage.host_name);
    host_words.erase(0, host_words.find_first_not_of(' '));
    if (host_words.find_first_not_of(' ') == std::string::npos) host_words = "Host";
    struct Band {
        show::NormRect rect;
        std::string words;
    };
    std::vector<Band> shown;
    const bool host_on = stage.host_name_on, guest_on = stage.guest_name_on;
    if (host_pip) {
        if (guest_on) shown.push_back({geometry.band, guest_words});
        if (host_on) shown.push_back({geometry.pip_band, host_words});
    } else {
        if (host_on) shown.push_back({geometry.band, host_words});
        if (guest_on) shown.push_back({geometry.pip_band, guest_words});
    }
    for (const auto& band : shown) {
        const auto [ba, bb] = to_screen(band.rect);
        const float rounding = stage.look.corners * (bb.y - ba.y);
        if (stage.look.bg == show::BannerBg::Color)
            draw->AddRectFilled(ba, bb, band_colour(stage.look.color, stage.look.opacity), rounding);
        else if (stage.look.bg == show::BannerBg::Graphic)
            draw->AddRectFilled(ba, bb, IM_COL32(88, 70, 140, static_cast<int>(stage.look.opacity * 255)), rounding);
        const float text_size = std::max(6.0f, (bb.y - ba.y) * stage.words_size);
        const float shrink = text_size / ImGui::GetFontSize();
        const ImVec2 words = ImGui::CalcTextSize(band.words.c_str());
        const float x = stage.center ? (ba.x + bb.x - words.x * shrink) / 2 : ba.x + 4;
        draw->AddText(ImGui::GetFont(), text_size, ImVec2(x, (ba.y + bb.y - words.y * shrink) / 2),
                      band_colour(stage.color), band.words.c_str());
    }
    draw->AddRect(box_a, box_b, IM_COL32(200, 200, 200, 160));
    // The box being dragged shows its frame and corners; the one under the pointer its outline.
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    const bool over_box = ImGui::IsItemHovered() && pointer.x >= box_a.x && pointer.x <= box_b.x &&
                          pointer.y >= box_a.y && pointer.y <= box_b.y;
    app::paint_box_frame(draw, box_a, box_b, box_a, box_b, life.looks_dragging ? 1 : over_box ? 2 : 0);
    draw->PopClipRect();
    if (!guest_label) {
        const char* hint = mode_ == app::AppMode::Build ? "Grey boxes stand in for the host and the guest"
                                                        : "Click a guest's tile to see them here";
        const ImVec2 hs = ImGui::CalcTextSize(hint);
        draw->AddText(ImVec2((a.x + b.x - hs.x) / 2, a.y + 8), IM_COL32(200, 200, 200, 255), hint);
    }
    return changed;
}

void App::live_looks_controls(const app::BandPictureChoices& bands, bool& changed, bool& rebuild) {
    auto& stage = settings_.live_stage;
    // The saved looks: the one shown takes every change.
    auto& looks = settings_.live_stage_looks;
    ImGui::AlignTextToFramePadding();
    app::ui::text("Look");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(130);
    const std::string shown = settings_.live_stage_look.empty() ? "None saved" : settings_.live_stage_look;
    if (ImGui::BeginCombo("##stage_look", shown.c_str())) {
        std::vector<std::string> names;
        for (const auto& look : looks) names.push_back(look.name);
        const auto entries = app::ui::guest_look_entries(names, settings_.live_stage_look, mode_ == app::AppMode::Build);
        if (auto clicked = app::ui::pick_list_body(entries))
            if (auto at = app::ui::guest_look_click(names, *clicked); at && looks[*at].name != settings_.live_stage_look) {
                const auto& look = looks[*at];
                settings_.live_stage_look = look.name;
                stage = look.stage;
                settings_.live_host_pip = look.host_pip;
                changed = rebuild = true;
            }
        ImGui::EndCombo();
    }
    if (mode_ == app::AppMode::Build) {
        ImGui::SameLine();
        if (app::ui::button("+ New##stage_look", true, "A new look, starting as this one")) {
            std::string name;
            for (std::size_t n = looks.size() + 1;; ++n) {
                name = fmt::format("Look {}", n);
                if (std::none_of(looks.begin(), looks.end(), [&](const auto& l) { return l.name == name; })) break;
            }
            looks.push_back({name, stage, settings_.live_host_pip});
            settings_.live_stage_look = name;
            changed = true;
        }
        if (!settings_.live_stage_look.empty()) {
            ImGui::SameLine();
            if (app::ui::button("Delete##stage_look", true, "This look goes; the stage keeps how it looks now")) {
                std::erase_if(looks, [&](const auto& l) { return l.name == settings_.live_stage_look; });
                settings_.live_stage_look.clear();
                changed = true;
            }
        }
    }

    ImGui::AlignTextToFramePadding();
    app::ui::text("In the corner:");
    ImGui::SameLine();
    bool host_pip = settings_.live_host_pip;
    if (ImGui::RadioButton("Guest##corner", !host_pip)) host_pip = false;
    ImGui::SameLine();
    if (ImGui::RadioButton("Host##corner", host_pip)) host_pip = true;
    if (host_pip != settings_.live_host_pip) {
        settings_.live_host_pip = host_pip;
        rebuild = true;
    }
    // The corner box's width; its height keeps a 16:9 picture.
    {
        const auto canvas = show_->obs().canvas_size();
        const float cw = canvas.width > 0 ? canvas.width : 1920.0f, ch = canvas.height > 0 ? canvas.height : 1080.0f;
        auto box = guests::stage_layout(stage, cw, ch).pip;
        float percent = box.w * 100;
        ImGui::SetNextItemWidth(-1);
        if (ImGui::SliderFloat("##corner_width", &percent, 10, 60, "Corner box: %.0f%% wide")) {
            box.w = percent / 100;
            box.h = box.w * (cw / ch) * 9.0f / 16.0f;
            box = guests::clamp_rect(box);
            stage.pip = std::array<float, 4>{box.x, box.y, box.w, box.h};
            changed = true;
        }
    }
    // The corner box's shape, made in Build.
    if (mode_ == app::AppMode::Build) {
        const auto shape = stage.pip_mask;
        const auto fit = stage.pip_mask_fit;
        app::ui::stage_mask_rows(stage.pip_mask, stage.pip_mask_fit);
        if (stage.pip_mask != shape || !(stage.pip_mask_fit == fit)) changed = true;
    }
    ImGui::Separator();
    changed = ImGui::Checkbox("Host's name", &stage.host_name_on) || changed;
    ImGui::SameLine();
    changed = app::ui::text_field("Host's name", stage.host_name, -1, "Host") || changed;
    changed = ImGui::Checkbox("Guest's name", &stage.guest_name_on) || changed;

    ImGui::AlignTextToFramePadding();
    app::ui::text("Behind:");
    const std::pair<const char*, show::BannerBg> behind[] = {
        {"Graphic", show::BannerBg::Graphic}, {"Colour", show::BannerBg::Color}, {"Nothing", show::BannerBg::None}};
    for (const auto& [label, bg] : behind) {
        ImGui::SameLine();
        if (ImGui::RadioButton(label, stage.look.bg == bg) && stage.look.bg != bg) {
            stage.look.bg = bg;
            changed = true;
        }
    }
    if (stage.look.bg == show::BannerBg::Color) {
        float rgb[3] = {stage.look.color[0] / 255.0f, stage.look.color[1] / 255.0f, stage.look.color[2] / 255.0f};
        if (ImGui::ColorEdit3("Colour:", rgb, ImGuiColorEditFlags_NoInputs)) {
            for (int i = 0; i < 3; ++i) stage.look.color[i] = static_cast<std::uint8_t>(std::lround(rgb[i] * 255));
            changed = true;
        }
    }
    if (stage.look.bg == show::BannerBg::Graphic) {
        app::ui::text(fmt::format("Banners in the Library · {}", bands.choices.size()), std::nullopt,
                      fonts::TextStyle::Body,
                      "Pictures at least four times as wide as they are tall. Click one to put it behind the names.");
        for (const auto& choice : bands.choices) {
            const std::string path = choice.path.string();
            if (app::ui::selectable(choice.name + "##band_picture", std::nullopt, stage.graphic == path) &&
                stage.graphic != path) {
                if (!stage.graphic.empty()) {
                    std::erase(stage.recent_graphics, stage.graphic);
                    stage.recent_graphics.insert(stage.recent_graphics.begin(), stage.graphic);
                    if (stage.recent_graphics.size() > 6) stage.recent_graphics.resize(6);
                }
                stage.graphic = path;
                changed = true;
            }
        }
    }
    float opacity = stage.look.opacity * 100;
    ImGui::SetNextItemWidth(-1);
    if (ImGui::SliderFloat("##band_opacity", &opacity, 0, 100, "Opacity: %.0f%%")) {
        stage.look.opacity = opacity / 100;
        changed = true;
    }
    ImGui::SetNextItemWidth(-1);
    changed = ImGui::SliderFloat("##band_corners", &stage.look.corners, 0, 0.5f, "Corners: %.2f") || changed;
    changed = ImGui::Checkbox("Bold", &stage.bold) || changed;
    ImGui::SameLine();
    changed = ImGui::Checkbox("Italic", &stage.italic) || changed;
    ImGui::SameLine();
    changed = ImGui::Checkbox("Centred", &stage.center) || changed;
    float words = std::round(stage.words_size * 100);
    ImGui::SetNextItemWidth(-1);
    if (ImGui::SliderFloat("##words_size", &words, 30, 90, "Text size: %.0f%%")) {
        stage.words_size = std::round(words) / 100;
        changed = true;
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("The words' height, as a share of their banner's. A long name gets smaller to fit.");
    // While a look is shown, each change goes into it as well.
    if ((changed || rebuild) && !settings_.live_stage_look.empty())
        settings::keep_stage_in_look(looks, settings_.live_stage_look, stage, settings_.live_host_pip);
}

void App::live_guest_looks_window() {
    if (!room_life_ || !room_life_->looks_window_open || mode_ != app::AppMode::Build) return;
    ImGui::SetNextWindowSize(ImVec2(960, 460), ImGuiCond_Appearing);
    bool open = true;
    if (ImGui::Begin("👥 Live guest looks###live_guest_looks", &open, ImGuiWindowFlags_NoSavedSettings))
        live_guest_looks_tab(true);
    ImGui::End();
    if (!open) room_life_->looks_window_open = false;
}
