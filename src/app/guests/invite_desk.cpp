/*
 * Supplies the desktop's side of the invite window: functions that open a mail, put a PNG or text
 * on the clipboard and start a save dialog, and the file name that dialog proposes. The window
 * reaches the desktop only through these functions, so others can be put in their place. Copying a
 * picture goes through a temporary file and a child process, and makes the caller wait for that
 * process.
 */
#include "app/guests/invite_desk.h"

#include "app/guests/safe_file_name.h"
#include "app/ui/open_link.h"
#include "base/unicode_text.h"
#include "graphics/png_file.h"
#include "platform/files.h"
#include "process/child_process.h"

#include <imgui.h>
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <sys/wait.h>

namespace app {

namespace {

// xclip reads the whole file, then stays behind as the clipboard's owner while its first process
// ends; that end tells whether the picture was taken.
korvane::Result<void> copy_png_with_xclip(std::span<const std::uint8_t> png) {
    std::error_code ec;
    // The clock's count in the name keeps copies made one after another from sharing a file.
    const auto file = std::filesystem::temp_directory_path(ec) /
                      fmt::format("korvane-qr-{}.png", std::chrono::steady_clock::now().time_since_epoch().count());
    if (ec) return korvane::fail(ec.message());
    if (!files::write_atomic(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
        return korvane::fail("couldn't write the picture for the clipboard");
    auto pid = process::spawn({.argv = {"xclip", "-selection", "clipboard", "-t", "image/png", "-i", file.string()},
                               .quiet = true,
                               .stdin_null = true});
    if (!pid) {
        std::filesystem::remove(file, ec);
        return korvane::fail("xclip isn't installed (" + pid.error() + ")");
    }
    // Blocks the caller for up to three seconds. The file is removed on every way out from here,
    // before the result is looked at.
    const auto status = process::wait_for(*pid, std::chrono::seconds(3));
    std::filesystem::remove(file, ec);
    if (!status) {
        process::stop(*pid, SIGTERM, std::chrono::milliseconds(200));
        return korvane::fail("the clipboard didn't answer");
    }
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return korvane::fail("xclip couldn't reach the clipboard");
    return {};
}

}  // namespace

InviteOutlets desktop_invite_outlets() {
    InviteOutlets outlets;
    outlets.open_mail = [](const std::string& link) { return open_mail_link(link); };
    outlets.copy_png = copy_png_with_xclip;
    outlets.choose_save_file = [](FolderPick& pick, const std::string& file_name) {
        start_save_pick(pick, "Save QR code", std::nullopt, file_name, "PNG image", "png");
    };
    outlets.copy_text = [](const std::string& text) { ImGui::SetClipboardText(text.c_str()); };
    return outlets;
}

std::string invite_file_name(std::string_view guest_name) {
    std::string name = safe_file_name(guest_name);
    // No step up out of the folder the dialog opens in, and no hidden file.
    for (std::size_t at; (at = name.find("..")) != std::string::npos;) name.erase(at, 1);
    while (!name.empty() && (name.front() == '.' || name.front() == '-' || name.front() == ' ')) name.erase(0, 1);
    // A name of nothing but dots ends up here: "..." shrinks to ".", the leading dot goes, and the
    // file becomes "Invite - guest.png".
    if (unicode_text::is_blank(name)) name = "guest";
    return fmt::format("Invite - {}.png", name);
}

}  // namespace app
