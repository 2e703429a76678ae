// One Stream Deck key face: the 72 x 72 picture with two lines of Inter, and the same picture
// scaled and encoded for a second-generation 15-key deck (JPEG). Goal: a whole page of 15 faces
// well inside one frame at 15 fps (66 ms), so one face under 4 ms.
#include "own_home.h"

#include "streamdeck/deck_models.h"
#include "streamdeck/key_image.h"

#include <benchmark/benchmark.h>

namespace {

const streamdeck::KeyFace face{3, {190, 130, 30}, "12\nInterview with the guest"};

void BM_DeckFacePicture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(streamdeck::key_picture(face));
}
BENCHMARK(BM_DeckFacePicture)->Unit(benchmark::kMicrosecond);

void BM_DeckFaceForTheDevice(benchmark::State& state) {
    const auto model = *streamdeck::model_for_product(0x0080);
    for (auto _ : state) {
        const auto encoded = streamdeck::encoded_key_image(model, streamdeck::key_picture(face));
        benchmark::DoNotOptimize(streamdeck::key_image_reports(model, face.key, encoded));
    }
}
BENCHMARK(BM_DeckFaceForTheDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
