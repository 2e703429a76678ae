// ui trim-rows: the Trim tab's rows under its strip for one media file, drawn as the tab draws
// them; each row's words and buttons, then, after each --press, what the press asked. An
// external editor asked for is started (or refused) as the App does it.
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/library/external_editor.h"
#include "app/ui/trim_rows.h"
#include "geometry_args.h"
#include "library/probe.h"
#include "media/media_kind.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

// Prints the drawn items in the order they were recorded and skips kinds other than these three.
// Just buttons get the disabled mark.
void print_trim_rows(const app::ui::Recorder& drawn) {
    for (const auto& item : drawn.items) {
        if (item.kind == "button") fmt::print("button {}{}\n", item.label, item.enabled ? "" : " (disabled)");
        else if (item.kind == "text") fmt::print("text {}\n", item.label);
        else if (item.kind == "spinner") fmt::print("spinner\n");
    }
}

}  // namespace

// Draws the rows once, then plays the --press labels in the order given, each on the state the
// earlier ones left. Returns 2 with the usage text for bad arguments and 1 for a refused file, bad
// times, a press nothing took or a failed runner or picture.
int ui_trim_rows(const std::vector<std::string>& args) {
    constexpr const char* usage =
        "usage: korvane-dev ui trim-rows --file FILE [--untrimmed] [--length SECS] [--in SECS] [--out SECS] "
        "[--trimming] [--playing SECS] [--press LABEL]... [--dump] [--png FILE]\n";
    const auto opts = geometry_args::options(args, 1, {"--file", "--length", "--in", "--out", "--playing", "--press", "--png"},
                                             {"--untrimmed", "--trimming", "--dump"});
    if (!opts || !opts->value("--file")) return std::fputs(usage, stderr), 2;
    app::ui::TrimRows rows;
    const std::filesystem::path file = *opts->value("--file");
    rows.clip_path = file.string();
    const auto kind = media::media_kind_of(file);
    // Refuses a file just when its kind is known and is neither video nor sound. A file of unknown
    // kind goes on, and counts as not audio below, since an empty optional equals no value.
    if (kind && *kind != media::MediaKind::Video && *kind != media::MediaKind::Audio)
        return std::fprintf(stderr, "ui: %s is no video or sound file\n", file.string().c_str()), 1;
    rows.audio = kind == media::MediaKind::Audio;
    try {
        // A given --length is taken as it stands, and the file is then not probed.
        if (auto length = opts->value("--length")) rows.length = geometry_args::number(*length);
        else {
            std::error_code ec;
            // The error_code form reports a missing file through ec. The throwing form would raise
            // filesystem_error, which the catch below does not take, as it handles
            // invalid_argument alone.
            const auto size = std::filesystem::file_size(file, ec);
            if (!ec && kind) {
                auto info = library::probe_media_file(file, *kind, size, 0, std::nullopt);
                // A probe that works but finds no duration leaves rows.length as it was and prints
                // nothing; a failed probe prints its error as a note, and the run goes on.
                if (info && info->duration) rows.length = static_cast<float>(*info->duration);
                else if (!info) fmt::print("note: {}\n", info.error());
            } else {
                fmt::print("note: {} is not there; its length counts as 0\n", file.string());
            }
        }
        // Has to follow the length, given or probed: it is where Out rests while out_set is false.
        rows.out = rows.length;
        if (auto in = opts->value("--in")) rows.in = geometry_args::number(*in);
        if (auto out = opts->value("--out")) rows.out = geometry_args::number(*out), rows.out_set = true;
        if (auto playing = opts->value("--playing")) rows.playing = true, rows.playhead = geometry_args::number(*playing);
    } catch (const std::invalid_argument&) {
        return std::fputs(usage, stderr), 2;
    }
    // The comparisons are negated so that NaN fails them as well. An In of 4 with an Out of 3 is
    // refused; Out is compared just when it was given.
    if (!(rows.length >= 0) || !(rows.in >= 0) || (rows.out_set && !(rows.out >= rows.in)))
        return std::fprintf(stderr, "ui: the times need 0 <= in <= out and a length of 0 or more\n"), 1;
    rows.trimming = opts->flag("--trimming");
    if (opts->flag("--untrimmed")) {
        rows.trimmed_before = true;
        // Names a file beside the clip: clips/a.mp4 gets clips/original-a.mp4. It is not looked up
        // here.
        rows.untrimmed_source = (file.parent_path() / ("original-" + file.filename().string())).string();
    }
    const auto png = opts->value("--png");
    PanelRunner runner(640, 200, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;
    app::ui::Recorder drawn;
    // The three rows share one TrimRows: they draw from it, and the presses come back as requests
    // in its fields, which the loop below reads.
    auto body = [&] {
        app::ui::trim_audition_row(rows);
        app::ui::trim_editor_row(rows);
        app::ui::trim_apply_row(rows);
    };
    runner.frame(body, drawn);
    if (opts->flag("--dump")) print_trim_rows(drawn);
    for (const auto& label : opts->all("--press")) {
        // The label waits in drawn.press while the frame is drawn, and the item that answers to it
        // takes it out.
        drawn.press.insert(label);
        runner.frame(body, drawn);
        // If erase still finds the label, no drawn item took the press, and the run stops there
        // with the later presses undone.
        if (drawn.press.erase(label)) return std::fprintf(stderr, "ui: no enabled \"%s\" in the trim rows\n", label.c_str()), 1;
        fmt::print("pressed {}\n", label);
        // Without an Out the request runs to the clip's end, so the length is printed in its
        // place.
        if (rows.apply) fmt::print("request: apply {} from {} to {}\n", rows.clip_path, app::ui::trim_time_text(rows.in),
                                   app::ui::trim_time_text(rows.out_set ? rows.out : rows.length));
        if (rows.cancel) fmt::print("request: cancel\n");
        if (rows.play_toggle) fmt::print("request: {}\n", rows.playing ? "pause" : "play from In to Out");
        if (rows.restore) fmt::print("request: restore {}\n", *rows.restore);
        if (rows.open_editor) {
            // This press has a real effect: it asks for the editor to be started on the clip, and
            // prints either the start or the reason it failed.
            if (auto opened = app::open_in_external_editor(rows.clip_path); opened)
                fmt::print("started xdg-open {}\n", std::filesystem::absolute(rows.clip_path).string());
            else
                fmt::print("status: {}\n", app::external_editor_failure(opened.error()));
        }
        // The requests are cleared by hand after each press. Left set, they would be printed again
        // for the next label.
        rows.apply = rows.cancel = rows.play_toggle = rows.open_editor = false;
        rows.restore.reset();
        // One more frame without a press, so that the dump, and the PNG after the last press, show
        // the rows with the requests cleared.
        runner.frame(body, drawn);
        if (opts->flag("--dump")) print_trim_rows(drawn);
    }
    if (png && !runner.write_png()) return 1;
    return 0;
}
