// show-media gather FILE --media-root DIR, show-media missing FILE --media-root DIR,
// show-media move-folder FROM TO: a show file's library media pulled into its own folder as
// opening does, the shots whose files aren't there, and a media folder moved as renaming does.
#include "command.h"

#include "app/show/show_content.h"
#include "app/show/media_gathering.h"
#include "platform/folder_moves.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ShowMediaArgs {
    fs::path file;
    fs::path media_root;
};

std::optional<ShowMediaArgs> show_media_args(const std::vector<std::string>& args) {
    // The form is fixed: command word, file, --media-root, folder. The command word isn't checked
    // here but after the parse, where an unknown one also returns 2.
    if (args.size() != 4 || args[2] != "--media-root") return std::nullopt;
    return ShowMediaArgs{args[1], args[3]};
}

// record is the whole show file and document its content in parsed form. gather needs both: it
// changes the document and saves it as part of the record, so that the other fields are kept.
struct ShowOnDisk {
    show_format::ShowFormat record;
    show::ProjectFile document;
};

// Three things can fail: loading the file, finding content in it and parsing that content. Each
// prints its own message here, so callers just return 1.
std::optional<ShowOnDisk> read_show(const fs::path& file) {
    auto record = show_format::load(file);
    if (!record) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), record.error().c_str());
        return std::nullopt;
    }
    if (!record->content) {
        std::fprintf(stderr, "%s: the show has no content\n", file.c_str());
        return std::nullopt;
    }
    auto document = show::ProjectFile::from_value(*record->content);
    if (!document) {
        std::fprintf(stderr, "%s: its content couldn't be read (%s)\n", file.c_str(), document.error().c_str());
        return std::nullopt;
    }
    // Both are moved into the result, so record and document must not be used after this.
    return ShowOnDisk{std::move(*record), std::move(*document)};
}

// The media folder is worked out from the media root and the show file's path, as in missing, so
// both commands look at the same folder for the same arguments.
int gather(const ShowMediaArgs& a) {
    auto show = read_show(a.file);
    if (!show) return 1;
    const auto folder = show::ProjectFile::media_folder_in(a.media_root, a.file);
    auto copies = app::relocate_library_media(show->document.layers, a.media_root, folder);
    for (const auto& copy : copies) std::printf("copied %s -> %s\n", copy.from.c_str(), copy.to.c_str());
    // With nothing copied the show file isn't written at all.
    if (copies.empty()) {
        std::printf("Nothing to copy into %s.\n", folder.c_str());
        return 0;
    }
    // The record still holds the content as it was loaded. Without this step save() would write
    // the old content and the changes to the layers would be lost. The files have been copied by
    // now, so a failed save returns 1 with the copies already made.
    show->record.content = show->document.to_value();
    if (auto saved = show_format::save(show->record, a.file); !saved) {
        std::fprintf(stderr, "%s: %s\n", a.file.c_str(), saved.error().c_str());
        return 1;
    }
    std::printf("Copied %zu file%s this show uses into its own media folder (%s).\n", copies.size(),
                copies.size() == 1 ? "" : "s", folder.c_str());
    return 0;
}

int missing(const ShowMediaArgs& a) {
    auto show = read_show(a.file);
    if (!show) return 1;
    const auto folder = show::ProjectFile::media_folder_in(a.media_root, a.file);
    // Opening the content first gives the layers as they are with this media folder; collect then
    // goes through those, not through the stored document.
    auto opened = app::open_project_file(show->document, folder);
    auto missing = app::MissingMedia::collect(opened.content.layers);
    // The "made from" text is a temporary string that lives until the end of the printf statement,
    // so its c_str() is valid there but must not be kept in a variable.
    for (const auto& m : missing)
        std::printf("%s\t%s\t%s%s\n", m.layer_name.c_str(), m.shot_name.c_str(), m.path.c_str(),
                    m.made_from ? (" (made from " + *m.made_from + ")").c_str() : "");
    // Missing files are a finding, not a failure: the exit code is 0 however many there are.
    std::printf("%zu shot%s point at files that aren't there.\n", missing.size(), missing.size() == 1 ? "" : "s");
    return 0;
}

// The result has three outcomes. An error returns 1; a success holding a text means the folder was
// copied because the rename failed, with the text as the reason and the source still there; an
// empty success means it was moved. Both successes return 0.
int move_folder(const std::string& from, const std::string& to) {
    auto moved = paths::move_dir(from, to);
    if (!moved) {
        std::fprintf(stderr, "%s\n", moved.error().c_str());
        return 1;
    }
    if (*moved) std::printf("copied (the rename failed: %s); %s is still there\n", moved->value().c_str(), from.c_str());
    else std::printf("moved\n");
    return 0;
}

DevCommand show_media_command(
    "show-media",
    "show-media gather FILE --media-root DIR | show-media missing FILE --media-root DIR | "
    "show-media move-folder FROM TO  a show's library media copied into its own folder; its missing media; a "
    "media folder moved",
    [](const std::vector<std::string>& args) -> int {
        // This is tested first because it has three arguments and no --media-root, so
        // show_media_args would refuse it.
        if (args.size() == 3 && args[0] == "move-folder") return move_folder(args[1], args[2]);
        auto parsed = show_media_args(args);
        if (!parsed) return 2;
        if (args[0] == "gather") return gather(*parsed);
        if (args[0] == "missing") return missing(*parsed);
        return 2;
    });

}  // namespace
