/*
 * Builds a zenity command line for each kind of dialog and runs it on a detached thread, which
 * sends the answer through the pick's channel. A missing picker is answered through the same
 * channel at once, so callers handle every outcome in one place. All pickers share one flag that
 * says a dialog has closed, and reading it through picker_closed_since_asked clears it.
 */
#include "app/ui/folder_pick.h"

#include "process/child_process.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace app {

namespace {

constexpr const char* picker_program = "zenity";

// Set on the picker threads and read elsewhere, hence atomic.
std::atomic<bool> picker_closed{false};

// Looks through the folders of PATH in order, skipping empty entries; an unset PATH finds nothing.
// The error_code overload makes a folder that can't be examined count as "not here" instead of
// throwing.
bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::error_code ec;
        if (!folder.empty() && std::filesystem::is_regular_file(std::filesystem::path(folder) / program, ec)) return true;
    }
    return false;
}

}  // namespace

namespace {

// Runs the picker beside the frame; its answer (the chosen place, or none) goes to the pick.
void run_picker(FolderPick& pick, std::vector<std::string> argv) {
    if (!on_path(picker_program)) {
        pick.answers->send(korvane::fail("no folder picker is installed (zenity)"));
        return;
    }
    // The thread owns the arguments and a sender made from the channel, and no reference to
    // `pick`, because it runs on after this function returns.
    std::thread([argv = std::move(argv), answers = Sender<FolderAnswer>(pick.answers)]() mutable {
        auto output = process::capture_output(argv, std::chrono::hours(12));
        // Set before any answer is sent, on failure too, so whoever receives the answer can
        // already see that the picker closed.
        picker_closed = true;
        if (!output) {
            answers.send(korvane::fail(output.error()));
            return;
        }
        // The picker ends its output with a line break that isn't part of the path:
        // "/home/media\n" becomes "/home/media". If nothing is left, the answer is no place rather
        // than an empty path.
        std::string chosen = *output;
        while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
        answers.send(chosen.empty() ? std::optional<std::filesystem::path>() : std::filesystem::path(chosen));
    }).detach();
}

}  // namespace

void start_folder_pick(FolderPick& pick, const std::string& title, const std::optional<std::filesystem::path>& start) {
    // "--directory" goes in at index 2, directly after "--file-selection", and only when the
    // pick's kind is a folder; otherwise the same dialog chooses a file.
    std::vector<std::string> argv{picker_program, "--file-selection", "--title=" + title};
    if (folder_kind_is_folder(pick.kind)) argv.insert(argv.begin() + 2, "--directory");
    // A trailing slash makes the picker open inside the folder rather than at its parent.
    if (start) argv.push_back("--filename=" + (*start / "").string());
    run_picker(pick, std::move(argv));
}

// Always asks for a file and doesn't look at pick.kind. The type "Show" with the extension "json"
// gives the filter "Show | *.json"; the extension is passed without its dot.
void start_open_file_pick(FolderPick& pick, const std::string& title, const std::optional<std::filesystem::path>& start,
                          const std::string& type_name, const std::string& extension) {
    std::vector<std::string> argv{picker_program, "--file-selection", "--title=" + title};
    if (!extension.empty()) argv.push_back("--file-filter=" + type_name + " | *." + extension);
    if (start) argv.push_back("--filename=" + (*start / "").string());
    run_picker(pick, std::move(argv));
}

void start_save_pick(FolderPick& pick, const std::string& title, const std::optional<std::filesystem::path>& start,
                     const std::string& file_name, const std::string& type_name, const std::string& extension) {
    std::vector<std::string> argv{picker_program, "--file-selection", "--save", "--confirm-overwrite",
                                  "--title=" + title, "--file-filter=" + type_name + " | *." + extension};
    // With the start "/shows" and the name "a.json" the dialog proposes "/shows/a.json"; without a
    // start it gets the bare name.
    argv.push_back("--filename=" + (start ? (*start / file_name).string() : file_name));
    run_picker(pick, std::move(argv));
}

// Has its own thread body instead of using run_picker because the answer is a list of paths, where
// an empty list stands for no choice.
void start_files_pick(FilesPick& pick, const std::string& title, const std::string& type_name,
                      const std::vector<std::string>& extensions) {
    if (!on_path(picker_program)) {
        pick.answers->send(korvane::fail("no file picker is installed (zenity)"));
        return;
    }
    // Each extension is offered in lower and upper case: "mp4" adds " *.mp4 *.MP4". Only a to z
    // are changed, and a mixed form such as "Mp4" is found under "All files".
    std::string patterns;
    for (const auto& extension : extensions) {
        std::string upper = extension;
        for (auto& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        patterns += " *." + extension + " *." + upper;
    }
    // One chosen file per line: a newline is the one character file names practically never hold.
    std::vector<std::string> argv{picker_program, "--file-selection", "--multiple", "--separator=\n",
                                  "--title=" + title, "--file-filter=" + type_name + " |" + patterns,
                                  "--file-filter=All files | *"};
    std::thread([argv = std::move(argv), answers = Sender<FilesAnswer>(pick.answers)]() mutable {
        auto output = process::capture_output(argv, std::chrono::hours(12));
        picker_closed = true;
        if (!output) {
            answers.send(korvane::fail(output.error()));
            return;
        }
        std::vector<std::filesystem::path> chosen;
        // Splits at the same newline that was given as the separator; the two must stay alike.
        // Empty lines are dropped, so the final line break adds no empty path.
        std::stringstream lines(*output);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) chosen.emplace_back(line);
        }
        answers.send(std::move(chosen));
    }).detach();
}

// Reads and clears in one step, so a picker closing at that moment is reported now or at the next
// call, never lost. Several closing between two calls count as one.
bool picker_closed_since_asked() { return picker_closed.exchange(false); }

}  // namespace app
