#pragma once
// Wakes the window's frame loop from any thread, so that news the frame waits for (a connection
// to OBS opened or failed) is drawn at once rather than at the loop's next timed look.
namespace frame_wake {

using Waker = void (*)();

// The window's own wake; none before the window is up or once it has gone.
void set(Waker waker);
// From any thread; nothing while no window is up.
void wake();

}  // namespace frame_wake
