#pragma once
// The show control column's controls beside TAKE: the stream button and the Swap key.
class App;

namespace app {

// "⏹ Stop Stream" while OBS streams, a disabled "⏳ Starting…" while Start Stream waits for OBS,
// else "🔴 Start Stream".
void draw_stream_button(App& app);
// "⇄ Swap": the picture-in-picture cue on air goes into Preview with its two boxes traded.
void draw_swap_key(App& app);

}  // namespace app
