#pragma once
// The show and layer dialogs: "⚠ Delete Layer?", "✓ Show created", "Unsaved changes",
// "💾 Save Show As…" and "Clear this show's content?". Each body draws its window and answers
// what the operator chose; the frame carries the answer out after the window.
#include "show_format/show_format.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace app::ui {

enum class UnsavedDecision : std::uint8_t { None, Cancel, Discard, Save };
// The answer row of the dialogs that stand in front of unsaved work: "Cancel", the discard
// button and, when given, the save button (green). At most one answer per frame.
UnsavedDecision unsaved_buttons(const char* discard, const char* save);
// A dialog's answer button with its words in the colour (0xRRGGBB).
bool coloured_button(const char* label, unsigned colour);

struct UnsavedFacts {
    std::string show_name;   // as the dialog names it
    bool reopening = false;  // the waiting action opens the show that is open
    bool has_file = false;   // the open show has a name and a file
};
UnsavedDecision unsaved_dialog(const UnsavedFacts& facts);

enum class SaveAsDecision : std::uint8_t { None, Cancel, Save };
// `name` is the working text; `refusal` is why the last "Save show" wrote nothing.
SaveAsDecision save_as_dialog(std::string& name, const std::optional<std::string>& refusal);

// What "✓ Show created" says about the new show.
struct ShowCreated {
    std::string title;
    std::string subtitle;
    bool starts_with_shots = false;
    std::optional<show_format::Recurrence> recurrence;
    std::uint32_t colour = 0x89b4fa;
    bool operator==(const ShowCreated&) const = default;
};
enum class CreatedDecision : std::uint8_t { None, Build, Close };
// Answers "🔨 Build the rundown", or Close for its close button, Escape or a click beside it: a
// notice never stays over the monitors. `year`/`month` are today's.
CreatedDecision show_created_dialog(const ShowCreated& created, std::int32_t year, std::uint32_t month,
                                    std::uint32_t today);

// Over all shots of all layers: marked for every show, placeholders, and the others.
struct ClearCounts {
    std::size_t kept = 0;
    std::size_t placeholders = 0;
    std::size_t cleared = 0;
};
enum class ClearDecision : std::uint8_t { None, Cancel, StartNew };
ClearDecision clear_content_dialog(const ClearCounts& counts);

}  // namespace app::ui
