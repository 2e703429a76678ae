/*
 * Builds a self-contained HTML page that draws an animated transition on a canvas, and keeps it on
 * disk. light_sweep_html fills the canvas size into the page text; light_sweep_page hashes that
 * text into the file name, writes the file if it is absent or differs, then removes the other
 * pages. Nothing is kept in memory between calls, so the folder is the only state.
 */
#include "app/ptz/light_sweep_page.h"

#include "base/siphash.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::string light_sweep_html(std::uint32_t width, std::uint32_t height) {
    // The script has four modes: idle, in, hold and out. In and out last 800 ms each, and hold
    // turns to out by itself after 8000 ms. An out that arrives during in is remembered and acted
    // on when in ends. F is the width of the soft edge: for a width of 1920 it is 1152, and the
    // edge's front runs from -1152 to 3072, so the picture is uncovered at the start and fully
    // covered at the end.
    std::string page = R"page(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;padding:0;background:transparent;overflow:hidden}canvas{display:block}</style>
</head><body>
<canvas id="c" width="@W@" height="@H@" style="width:@W@px;height:@H@px"></canvas>
<script>
const IN = 800, OUT = 800, HOLD_MAX = 8000, EVENT = "korvane-stinger";
const W = @W@, H = @H@, F = 0.6 * W;
const c = document.getElementById("c"), g = c.getContext("2d");
const glows = [["#fab387", 0.3, 0.4], ["#cba6f7", 0.7, 0.35], ["#89b4fa", 0.55, 0.75],
               ["#f5c2e7", 0.2, 0.8], ["#b4befe", 0.85, 0.7], ["#89dceb", 0.45, 0.2]];
let mode = "idle", since = 0, outWanted = false;
const now = () => performance.now();
const clamp = (p) => Math.min(1, Math.max(0, p));
const ease = (t) => { t = clamp(t); return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2; };
const easeOut = (t) => { t = clamp(t); return 1 - Math.pow(1 - t, 3); };
function field(t) {
  const bg = g.createLinearGradient(0, 0, W, H);
  bg.addColorStop(0, "#100c1c"); bg.addColorStop(1, "#2a1a3d");
  g.fillStyle = bg; g.fillRect(0, 0, W, H);
  glows.forEach(([colour, x, y], i) => {
    const gx = (x + 0.08 * Math.sin(0.7 * t + 1.3 * i)) * W, gy = (y + 0.08 * Math.cos(0.6 * t + i)) * H;
    const r = H * (0.45 + 0.08 * Math.sin(t + i));
    const glow = g.createRadialGradient(gx, gy, 0, gx, gy, r);
    glow.addColorStop(0, colour + "55"); glow.addColorStop(1, colour + "00");
    g.fillStyle = glow; g.fillRect(0, 0, W, H);
  });
}
function setMode(m) { mode = m; since = now(); }
function frame() {
  const t = now() / 1000, inMode = now() - since;
  if (mode === "in" && inMode >= IN) { setMode(outWanted ? "out" : "hold"); outWanted = false; }
  else if (mode === "hold" && inMode >= HOLD_MAX) setMode("out");
  else if (mode === "out" && inMode >= OUT) setMode("idle");
  g.clearRect(0, 0, W, H);
  if (mode === "idle") return;
  g.save();
  if (mode === "in") {
    const p = (now() - since) / IN, e = -F + easeOut(p) * (W + 2 * F);
    g.globalAlpha = ease(p); field(t);
    const mask = g.createLinearGradient(e - F, 0, Math.max(e, e - F + 1), 0);
    mask.addColorStop(0, "rgba(0,0,0,1)"); mask.addColorStop(1, "rgba(0,0,0,0)");
    g.globalCompositeOperation = "destination-in"; g.globalAlpha = 1; g.fillStyle = mask; g.fillRect(0, 0, W, H);
  } else if (mode === "hold") {
    field(t);
  } else {
    const p = (now() - since) / OUT, rr = ease(p) * (Math.hypot(W, H) / 2 + F);
    g.globalAlpha = 1 - ease(p); field(t);
    const hole = g.createRadialGradient(W / 2, H / 2, Math.max(0, rr - F), W / 2, H / 2, Math.max(1, rr));
    hole.addColorStop(0, "rgba(0,0,0,0)"); hole.addColorStop(1, "rgba(0,0,0,1)");
    g.globalCompositeOperation = "destination-in"; g.globalAlpha = 1; g.fillStyle = hole; g.fillRect(0, 0, W, H);
  }
  g.restore();
}
function loop() { frame(); requestAnimationFrame(loop); }
window.addEventListener(EVENT, (e) => {
  const cmd = e.detail && e.detail.cmd;
  if (cmd === "in" && (mode === "idle" || mode === "out")) setMode("in");
  else if (cmd === "out" && mode === "hold") setMode("out");
  else if (cmd === "out" && mode === "in") outWanted = true;
});
loop();
</script>
</body></html>
)page";
    // Plain search and replace leaves the braces of the CSS and script alone. The search resumes
    // at the inserted number, which holds no mark, so the loop ends.
    for (auto [mark, value] : {std::pair{std::string_view("@W@"), width}, std::pair{std::string_view("@H@"), height}})
        for (auto at = page.find(mark); at != std::string::npos; at = page.find(mark, at))
            page.replace(at, mark.size(), std::to_string(value));
    return page;
}

std::optional<fs::path> light_sweep_page(std::uint32_t width, std::uint32_t height, std::optional<fs::path> folder) {
    if (!folder) {
        auto data = paths::data_dir();
        if (!data) return std::nullopt;
        folder = *data / "stinger";
    }
    std::error_code error;
    // A failure is not checked here, because the write below then fails and gives none.
    fs::create_directories(*folder, error);
    const auto text = light_sweep_html(width, height);
    siphash::Hasher13 hasher;
    hasher.write_text(text);  // the text's bytes and one 0xFF byte
    const auto name = fmt::format("light-sweep-{:016x}.html", hasher.finish());
    const auto path = *folder / name;
    std::ifstream existing(path, std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
    // A file with the right name but cut short or altered is written again; a matching one is left
    // untouched.
    if (!existing.is_open() || old != text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Output is buffered, so a full disk may show only at the flush; a file that could not be
        // opened ends here too.
        if (!out.flush()) return std::nullopt;
    }
    // Runs only once the new page is in place. The size is part of the hashed text, so a page for
    // another size goes as well. The prefix spares other files, and a failed removal doesn't
    // change the result.
    for (const auto& entry : fs::directory_iterator(*folder, error)) {
        const auto file = entry.path().filename().string();
        if (file.starts_with("light-sweep-") && file != name) fs::remove(entry.path(), error);
    }
    return path;
}

}  // namespace app
