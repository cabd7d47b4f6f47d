// Laying out a HUD's worth of labels, as both painters do for every text every frame.
#include <benchmark/benchmark.h>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace {

void layoutEveryFrame(benchmark::State& state, const char* text) {
    eng::Font& font = eng::Font::system();
    for (auto _ : state) {
        auto layout =
            eng::TextLayout::layout(font, text, 30, {0, 0, 600, 200}, eng::TextAlign::MiddleCenter);
        benchmark::DoNotOptimize(layout);
    }
}

void BM_TextLayoutLatin(benchmark::State& state) {
    layoutEveryFrame(state, "You have ridden every level.\nMore are on the way!");
}
BENCHMARK(BM_TextLayoutLatin)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutGurmukhi(benchmark::State& state) {
    layoutEveryFrame(state, "ਤੁਸੀਂ ਹਰ ਪੱਧਰ ਚਲਾ ਲਿਆ ਹੈ।\nਹੋਰ ਜਲਦੀ ਆ ਰਹੇ ਹਨ!");
}
BENCHMARK(BM_TextLayoutGurmukhi)->Unit(benchmark::kMicrosecond);

}  // namespace
