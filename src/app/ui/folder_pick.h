#pragma once
// The desktop's folder or file picker (zenity), run beside the frame so the window keeps drawing
// while the operator browses. The answer is the chosen place, none when the picker was
// cancelled, or the reason no picker could be shown.
#include "settings/folder_setting.h"
#include "base/channel.h"
#include "base/result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

using FolderAnswer = korvane::Result<std::optional<std::filesystem::path>>;

struct FolderPick {
    std::shared_ptr<Channel<FolderAnswer>> answers = std::make_shared<Channel<FolderAnswer>>();
    FolderKind kind = FolderKind::BulkMediaFolder;  // the setting the answer is a pick for
};

// Opens the picker titled `title`, starting in `start` when given; a file picker for the two
// program locations, a folder picker for the rest.
void start_folder_pick(FolderPick& pick, const std::string& title, const std::optional<std::filesystem::path>& start);
// The open-file dialog: any one file; in `start` when given, and of one file type (`type_name`,
// for names ending in `.{extension}`) when `extension` is not empty.
void start_open_file_pick(FolderPick& pick, const std::string& title,
                          const std::optional<std::filesystem::path>& start = std::nullopt,
                          const std::string& type_name = {}, const std::string& extension = {});
// The save dialog: a new file's place, proposed as `file_name` in `start` when given, with one
// file type (`type_name`, for names ending in `.{extension}`); an existing file is only chosen
// once the operator agreed to replace it.
void start_save_pick(FolderPick& pick, const std::string& title, const std::optional<std::filesystem::path>& start,
                     const std::string& file_name, const std::string& type_name, const std::string& extension);

// The multiple-file picker: the chosen files (none when cancelled), or why no picker could be shown.
using FilesAnswer = korvane::Result<std::vector<std::filesystem::path>>;
struct FilesPick {
    std::shared_ptr<Channel<FilesAnswer>> answers = std::make_shared<Channel<FilesAnswer>>();
};
// Opens it titled `title`, offering first the files whose extensions are listed (named
// `type_name`), then every file.
void start_files_pick(FilesPick& pick, const std::string& title, const std::string& type_name,
                      const std::vector<std::string>& extensions);

// Whether a picker closed since the last call: the picker had the keyboard, and where no window
// manager gives it back, the window takes it (its menus close at once in a window without it).
bool picker_closed_since_asked();

}  // namespace app
