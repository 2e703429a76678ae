#pragma once
// Titles in the window: the Text tab's copy of a title's words (opened, applied, filled from a
// text file, saved to Bulk Media) and its Words window; the Slides tab's working copy of a
// slideshow with the Library's pictures toggled in it, and the slide shows on air timed each
// frame; the Style tab's lower-third draft and the show's lower-third picture; scrolling words'
// pages and their transport steps; AI image generation and the show media folder check that
// follows it. What only the rest of the window knows (the side panel, the tour, the render check,
// the textures) it asks of TitleHooks.
//
//     app::TitleDesk titles(context, show, staging, library, bulk_media, show_files, settings_window,
//                           std::move(title_hooks));
//     titles.text_tab();             // the side panel's Text tab
//     titles.slide_shows_upkeep();   // every frame
#include "app/app_state.h"
#include "show_records/banner_look.h"
#include "show_records/live/layers.h"
#include "show_records/text_style.h"
#include "app/ui/tour_anchors.h"
#include "app/show/slide_keys.h"
#include "app/desk_hooks/title_port.h"
#include "app/titles/generate_image.h"
#include "web_services/ai_image.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace obs::ui_event {
struct BrowserProbeResult;
}

namespace app {

class BulkMediaPort;
class DeskContext;
class ShowModel;
class LibraryPort;
class SettingsWindowPort;
class ShowFilePort;
class StagingPort;
class StagingObsPort;
class TextureCache;
struct ScrollCommand;
struct ScrollWords;
struct SlideTimers;
struct TextTarget;
struct TitleTabs;

class TitleHooks {
public:
    virtual ~TitleHooks() = default;
    // The side panel turns to a tab; `open_side_tab` also puts it in front of a selected shot's
    // properties.
    virtual void show_side_tab(SideTab tab) = 0;
    virtual void open_side_tab(SideTab tab) = 0;
    // A guided tour runs.
    virtual bool tour_running() const = 0;
    // What the render check found of OBS's web pages; none while onboarding was never made.
    virtual const std::optional<obs::ui_event::BrowserProbeResult>* render_probe_result() const = 0;
    // The pictures of files as textures.
    virtual TextureCache& textures() = 0;
    // The next frame comes at most this long from now.
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    // A named rectangle of this frame for the guided tour.
    virtual void note_anchor(const std::string& name, AnchorRect rect) = 0;
    // The shots' stills are asked for again soon, after a compact copy went on its shot.
    virtual void hurry_input_stills() = 0;
    // The Build panel's copy of the shot, when Build's selection is that shot, is the show's.
    virtual void refresh_build_panel_copy(std::size_t row, std::size_t index) = 0;
    // The image services this build ships with; the settings' keys point them elsewhere.
    virtual ai_image::ServiceOrigins shipped_image_origins() const = 0;
    // Staging's side of OBS: the scrolling pages' browser events go through it.
    virtual StagingObsPort& staging_obs() = 0;
};

class TitleDesk final : public SlideKeys, public TitlePort {
public:
    TitleDesk(DeskContext& context, ShowModel& show, StagingPort& staging, LibraryPort& library, BulkMediaPort& bulk_media,
              ShowFilePort& show_files, SettingsWindowPort& settings_window, std::unique_ptr<TitleHooks> hooks);
    ~TitleDesk() override;

    // The Text, Slides and Style tabs' state (made at first use); none while never used.
    const TitleTabs* titles_if_made() const override { return titles_.get(); }
    // The Text tab is drawn small, inside a shot's properties, until the side panel opens it.
    void make_text_tab_compact() override;
    // Words typed into the tab that shows them: the Style tab's draft, else the Text tab's copy;
    // false when neither is open.
    bool type_words(const std::string& words, bool into_style);
    // A look chosen for the open Style draft or the Text tab's copy; false when neither is open.
    bool choose_style(const show::TitleStyle& style, const std::optional<show::BannerLook>& look, bool into_style);
    // The Text tab's words field as last drawn.
    unsigned text_words_item() const override { return text_words_item_; }

    // The Text tab (text_tab_desk.cpp).
    void text_tab() override;
    void open_in_text_tab(const TextTarget& target) override;
    void load_words_into_text_tab(const std::string& path);
    void apply_text_tab_copy();
    void words_window();
    // The Slides tab (slides_tab_desk.cpp).
    void slides_tab() override;
    void open_slides_editor(std::size_t row, std::size_t shot) override;
    void toggle_library_slide(const std::filesystem::path& path);
    // The Slides editor on the shot draft, unless it is on it already; closed, whatever it was on.
    void open_slides_on_draft() override;
    void close_slides_editor() override;
    // The slides, their loop and their end as the editor's working copy (an open editor only).
    void edit_slides(const show::SlideShow& working);
    // The draft's words leave the Text tab when the draft becomes another kind.
    void close_draft_words() override;
    // The Style tab waits for a picture from the Library for the lower third at (row, shot);
    // the picture used next goes into its draft (false when the tab waits for none).
    void choose_style_picture(std::size_t row, std::size_t shot);
    bool take_style_picture(const std::filesystem::path& picture);
    // The slide show the Library's pictures go into: the one being edited, else the draft or the
    // selected shot when it is a slide show; the editor opened on it for them.
    std::optional<TextTarget> slide_show_target() const;
    bool slides_editor_on_target();
    void add_library_slides(const std::vector<std::filesystem::path>& paths);
    // The working copy onto its shot at once, while edits go live.
    void put_live_slides_edit();
    // Slide shows on air (slide_shows.cpp): each frame times the staged slide shows and sends
    // their slide changes; a timer ends when its shot leaves Preview's roll (a TAKE took it off):
    // its first slide goes back into OBS.
    void slide_shows_upkeep();
    void end_slide_timer(const ShotId& shot) override;
    // A slide show staged in Preview rolls there from its first slide.
    void roll_slides_in_preview(const ShotId& shot) override;
    bool slides_rolling_in_preview(const ShotId& shot) const override;
    // The transport keys' reads and changes of the slide shows' timing.
    bool waits_for_keys(const ShotId& show) const override;
    std::optional<std::size_t> slide_for_keys(const ShotId& show) const override;
    void jump_to_slide(const ShotId& show, std::size_t slide) override;
    void take_over_slides(const ShotId& show) override;
    void hand_back_slides(const ShotId& show, Clock::time_point now) override;
    // The Style tab (style_tab_desk.cpp).
    void style_tab() override;
    // The show's lower-third picture, "Guest lower third.png" in the show's media folder. A show
    // without one gets the built-in picture written there first (a dark band with rounded
    // corners) and its media library listed again; empty without a media folder or when it can't
    // be written (lower_third_band.cpp).
    std::filesystem::path lower_third_picture_path();

    // Scrolling words (scroll_words_desk.cpp): a ScrollText shot's page written for the canvas
    // (none for other shots, or when it can't be written); a command for a shot's page, sent by
    // the next frame in order; whether OBS said it has no browser source (unknown: false).
    const ScrollWords* scroll_words_if_made() const override { return scroll_words_.get(); }
    std::optional<std::string> scroll_page_for(const Shot& shot);
    // The pages of shots the show no longer holds (deleted, or of a show closed) go.
    void sweep_scroll_pages();
    void queue_scroll_command(ScrollCommand command) override;
    bool obs_lacks_browser_source() const override;
    // The queued scroll commands sent, and the 9:16 pages of scrolling words with words of their
    // own rewritten when their text changed.
    void send_scroll_commands();
    void portrait_pages_upkeep() override;
    // Sends a scrolling shot's page one transport step: "play", "pause", "top" or "end".
    void scroll_step(const ShotId& shot, const std::string& step);

    // AI image generation (ai_image_desk.cpp): the Library's "✨ AI Generate" opens the window
    // when a service is set up (else Settings › Advanced); the window's press starts one
    // request; the frame takes its result and brings the picture into the Media Library.
    void open_generate_image();
    const GenerateImageWindow& image_window() const { return image_window_; }
    void open_advanced_settings();
    void generate_image_window();
    void start_image_generation();
    void image_generation_results();
    // Where a generated picture is saved; none without a Bulk Media or show media folder.
    std::optional<std::filesystem::path> image_output_folder() const;
    ai_image::ServiceOrigins image_service_origins() const;
    // A new show media folder (another show, a new name, a new media folder setting) is made,
    // listed, and becomes OBS's recording folder when recordings go there.
    void show_media_folder_check();
    void point_recordings_to_show_folder();

private:
    TitleTabs& titles();
    SlideTimers& slide_timers();
    ScrollWords& scroll_words();

    DeskContext& context_;
    ShowModel& show_;
    StagingPort& staging_;
    LibraryPort& library_;
    BulkMediaPort& bulk_media_;
    ShowFilePort& show_files_;
    SettingsWindowPort& settings_window_;
    std::unique_ptr<TitleHooks> hooks_;
    std::shared_ptr<SlideTimers> slide_timers_;  // made at first use
    std::shared_ptr<TitleTabs> titles_;          // made at first use
    unsigned text_words_item_ = 0;
    std::shared_ptr<ScrollWords> scroll_words_;  // made at first use
    GenerateImageWindow image_window_;
    // The show's media folder as the frame last saw it.
    std::optional<std::filesystem::path> show_media_folder_seen_;
};

}  // namespace app
