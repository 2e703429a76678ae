// The App's side of gathering media: the live shots pointed at copies in the show's own folder,
// and what the status line says about it.
#include "app/app.h"

#include "app/not_available.h"
#include "app/show_files/media_gathering.h"
#include "unicode_text.h"

#include <fmt/format.h>

namespace {

const char* files_s(std::size_t n) { return n == 1 ? "" : "s"; }

// The media panel's display names would follow the copies; this build keeps no such names.
void carry_media_names(const std::vector<app::CopyRecord>& copies) {
    if (!copies.empty()) app::note_not_available("Carrying media display names to copied files");
}

}  // namespace

void App::copy_media_into_show_folder(const std::filesystem::path& old_folder,
                                      const std::filesystem::path& new_folder) {
    const auto& root = settings_.media_folder;
    if (!root || unicode_text::is_blank(*root)) return;
    auto* draft = show_->shot_draft ? &show_->shot_draft->shot : nullptr;
    auto gathered = app::gather_media(show_->layers, draft, old_folder, new_folder, *root);
    carry_media_names(gathered.from_old_folder);
    carry_media_names(gathered.from_media_root);
    if (const auto n = gathered.copied())
        say(fmt::format("Copied {} file{} into this show's media folder ({}).", n, files_s(n), new_folder.string()));
    if (const auto n = gathered.failures)
        set_status(fmt::format("{} file{} couldn't be copied into this show's media folder; those shots still use "
                               "the old copy.",
                               n, files_s(n)),
                   true);
}
