#pragma once
// An ImGui context without a window or renderer: the real fonts and theme, frames run by hand.
// Tools, tests and benchmarks run the application's frames in it.
namespace headless {

// Creates the context (fonts built, dark theme) with a display of this size; it becomes current.
void create_context(float width = 1500, float height = 900);

}  // namespace headless
