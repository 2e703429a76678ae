#pragma once
// What other desks ask of the titles desk: the Text, Slides and Style tabs drawn, what they are
// open on and their words' field, the Text tab opened on a target and the Slides editor on a
// shot or the draft, slide shows rolled in Preview or their timers ended, and scrolling words'
// pages, commands and whether OBS lacks a browser source.
#include "show_records/live/shot_id.h"

#include <cstddef>

namespace app {

struct ScrollCommand;
struct ScrollWords;
struct TextTarget;
struct TitleTabs;

class TitlePort {
public:
    virtual ~TitlePort() = default;

    // The Text, Slides and Style tabs' state (made at first use); none while never used.
    virtual const TitleTabs* titles_if_made() const = 0;
    // The Text tab: drawn small inside a shot's properties until the side panel opens it, its
    // words field as last drawn, opened on a target, and the draft's words out of it when the
    // draft becomes another kind.
    virtual void make_text_tab_compact() = 0;
    virtual unsigned text_words_item() const = 0;
    virtual void open_in_text_tab(const TextTarget& target) = 0;
    virtual void close_draft_words() = 0;
    // The side panel's Text, Slides and Style tabs.
    virtual void text_tab() = 0;
    virtual void slides_tab() = 0;
    virtual void style_tab() = 0;
    // The Slides editor on a shot, on the shot draft (unless it is on it already), or closed.
    virtual void open_slides_editor(std::size_t row, std::size_t shot) = 0;
    virtual void open_slides_on_draft() = 0;
    virtual void close_slides_editor() = 0;
    // A slide show staged in Preview rolls there from its first slide; its timer ends.
    virtual void roll_slides_in_preview(const ShotId& shot) = 0;
    virtual bool slides_rolling_in_preview(const ShotId& shot) const = 0;
    virtual void end_slide_timer(const ShotId& shot) = 0;
    // Scrolling words: their pages (none before first use), a command for a shot's page sent by
    // the next frame, the 9:16 pages kept up, and whether OBS said it has no browser source.
    virtual const ScrollWords* scroll_words_if_made() const = 0;
    virtual void queue_scroll_command(ScrollCommand command) = 0;
    virtual void portrait_pages_upkeep() = 0;
    virtual bool obs_lacks_browser_source() const = 0;
};

}  // namespace app
