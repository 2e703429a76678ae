/*
 * Walks the shots of each row to map media paths to the shot shown for them, and reduces that map
 * to a 64-bit SipHash value. The cache compares the show with its kept copy first; on a difference
 * it rebuilds the map, then the fingerprint from that map, then the copy, so the three describe
 * one show state. The reference it hands out is to its own map, which the next rebuild overwrites.
 */
#include "app/show/library_usage.h"

#include "app/show/shot_cue_badge.h"
#include "app/show/show_model.h"
#include "base/siphash.h"
#include "show_records/media_refs.h"

#include <algorithm>

namespace app {

using library_table::Usage;

// The files each shot plays, and the one shot that names each file (the highest on-air state).
std::map<std::filesystem::path, Usage> library_usage(const ShowModel& show) {
    std::map<std::filesystem::path, Usage> usage;
    for (std::size_t r = 0; r < show.layers.size(); ++r) {
        const auto& program = r < show.program().rows.size() ? show.program().rows[r] : StagingSlot{};
        const auto& preview = r < show.preview().rows.size() ? show.preview().rows[r] : StagingSlot{};
        for (const auto& shot : show.layers[r].shots) {
            // Program is tested first, so a shot held by both Program and Preview gets 2.
            const std::uint8_t state = program == shot.id ? 2 : preview == shot.id ? 1 : 0;
            std::vector<std::string> files;
            if (show::media_refs::holds_media_file(shot.source_type, shot.audio_capture_mode)) files.push_back(shot.source_ref);
            if (shot.original_source_ref) files.push_back(*shot.original_source_ref);
            for (const auto& slide : shot.slideshow.slides) files.push_back(slide.path);
            std::sort(files.begin(), files.end());
            // unique drops only neighbours, hence the sort: a shot naming one file as its source
            // and as a slide counts once for it.
            files.erase(std::unique(files.begin(), files.end()), files.end());
            std::erase(files, std::string());
            if (files.empty()) continue;
            const Usage own{shot.name, shot_cue_badge(show, r, shot.id), r, 0, state};
            for (const auto& file : files) {
                auto [at, fresh] = usage.try_emplace(file, own);
                if (fresh) continue;
                // The shot furthest on air names the file; the others are counted.
                const auto more = at->second.more + 1;
                // Strictly greater, so on a tie the earlier shot keeps the name. Shots with states
                // 0, 2 and 1 in turn leave the second as the name and more at 2; the count is
                // taken beforehand because own carries 0.
                if (state > at->second.state) at->second = own;
                at->second.more = more;
            }
        }
    }
    return usage;
}

bool LibraryUsageCache::inputs_match(const ShowModel& show) {
    if (!inputs_) return false;
    Inputs& kept = *inputs_;
    if (kept.active_rundown != show.active_rundown() || kept.program != show.program().rows ||
        kept.preview != show.preview().rows)
        return false;
    // The rows hold nearly all of the show: compared only when the model says they changed.
    if (kept.revision == show.revision()) return true;
    if (kept.layout_groups != show.layout_groups || kept.rundowns != show.rundowns || kept.layers != show.layers)
        return false;
    // The revision moved but the contents are equal, so the new number is kept and later calls
    // skip the long comparison.
    kept.revision = show.revision();
    return true;
}

const LibraryUsageCache::Usage& LibraryUsageCache::get(const ShowModel& show) {
    if (inputs_match(show)) return usage_;
    usage_ = library_usage(show);
    fingerprint_ = usage_fingerprint(usage_, nullptr);
    inputs_ = Inputs{show.layers,         show.layout_groups, show.rundowns,    show.revision(),
                     show.active_rundown(), show.program().rows,  show.preview().rows};
    ++made_;
    return usage_;
}

std::uint64_t usage_fingerprint(const std::map<std::filesystem::path, library_table::Usage>& usage, const std::vector<std::string>* slides) {
    siphash::Hasher13 hash;
    hash.write_u64(usage.size());
    for (const auto& [path, record] : usage) {
        hash.write_text(path.string());
        hash.write_u64(record.more);
        // The flag byte keeps a missing badge apart from an empty one.
        hash.write_u8(record.cue_badge ? 1 : 0);
        if (record.cue_badge) hash.write_text(*record.cue_badge);
        hash.write_u8(record.state);
        hash.write_text(record.shot_name);
        hash.write_u64(record.row);
    }
    // A null list adds nothing to the hash, while an empty list still adds its size of 0.
    if (slides) {
        hash.write_u64(slides->size());
        for (const auto& slide : *slides) hash.write_text(slide);
    }
    return hash.finish();
}


}  // namespace app
