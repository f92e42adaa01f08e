// The UI's cost per frame: a menu of N rows (a button with a sliced image and
// a label) in a vertical layout group inside a scroll view, with the mouse
// moving over it. Layout and pointer routing alone, and with drawing; and the
// same drawing with every label changing each frame, against which the text
// cache is measured (labels that stay the same are drawn from textures).
// UI/Draw/0 is the frame with the scroll view alone: clear, one image, present.

#include "BenchSupport.h"

#include "engine/Core.h"
#include "engine/Display.h"
#include "engine/Host.h"
#include "app/GameTypes.h"
#include "engine/ui/UI.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The same size as the scaler's reference resolution in BuildMenu, so on this display one canvas
// unit is one pixel.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool OpenDisplay() { return bench::OpenOffscreenDisplay(kWidth, kHeight); }

engine::SceneObject* Element(const char* name, engine::Transform* parent) {
    return engine::SceneObject::Create(name, parent, engine::TransformKind::Rect);
}

// Returns the labels in row order, so labels[i] is the text of row i; Run relies on this when it
// changes them. The pointers do not own the components, which live in the scene, so they must not
// be used after Engine::Reset. Zero rows give an empty vector and a bare scroll view.
std::vector<engine::ui::Text*> BuildMenu(int rows) {
    using namespace engine::ui;
    engine::SceneObject* canvas = Element("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    engine::SceneObject* view = Element("View", &canvas->GetTransform());
    view->GetRectTransform()->SetSizeDelta({600, 680});
    view->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.15f, 1});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    engine::SceneObject* content = Element("Content", &view->GetTransform());
    // Anchored along the view's top edge with the pivot at the top, the content is as wide as the
    // view and grows downwards as rows are added.
    content->GetRectTransform()->SetAnchors({0, 1}, {1, 1});
    content->GetRectTransform()->SetPivot({0.5f, 1});
    content->GetRectTransform()->SetSizeDelta({0, 0});
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(4);
    group->SetChildControlWidth(true);
    group->SetChildForceExpandHeight(false);
    // The height comes from the rows: 50 rows of 40 with gaps of 4 need 50 * 40 + 49 * 4 = 2196
    // units, far more than the view's 680, so the mask has rows to cut off.
    content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content->GetRectTransform());
    std::vector<Text*> labels;
    for (int i = 0; i < rows; ++i) {
        engine::SceneObject* row = Element("Row", &content->GetTransform());
        // The width of 0 is a placeholder, since the group controls the width of its children.
        row->GetRectTransform()->SetSizeDelta({0, 40});
        row->AddComponent<Image>()->SetColor({0.3f, 0.5f, 0.8f, 1});
        row->AddComponent<Button>();
        engine::SceneObject* label = Element("Label", &row->GetTransform());
        label->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
        label->GetRectTransform()->SetSizeDelta({0, 0});
        auto* text = label->AddComponent<Text>();
        // The tags make the first parse go through rich text; the replacement strings in Run are
        // plain.
        text->SetText("Item <b>" + std::to_string(i) + "</b> <#FFC83CFF>new</color>");
        text->SetFontSize(20);
        text->SetAlignment(engine::ui::Alignment::MiddleCenter);
        // The label covers its whole row, so it must let the pointer through to the button's image
        // beneath.
        text->SetRaycastTarget(false);
        labels.push_back(text);
    }
    return labels;
}

// Sweeps x over 400 to 799 and y over 100 to 599; frame 450 gives (450, 550). The differing
// periods make the path repeat only after 2000 frames. The zeroed event holds no pressed button,
// so this hovers and never drags.
void MoveMouse(std::uint64_t frame) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 400 + static_cast<int>(frame % 400);
    e.motion.y = 100 + static_cast<int>(frame % 500);
    engine::PlatformEvents::Dispatch(e);
}

enum class Mode { LayoutOnly, Draw, DrawChangingText };

// Builds the menu, runs three untimed frames, then times frames one by one. The mode decides
// whether a display is opened and drawing enabled, and whether labels change before each frame.
void Run(benchmark::State& state, Mode mode) {
    // Layout alone needs no display, so it still runs on a machine where none can be opened.
    if (mode != Mode::LayoutOnly && !OpenDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    engine::Engine::Reset();
    engine::Engine::SetHeadless(true);
    app::RegisterAllTypes();
    engine::Engine::SetRenderEnabled(mode != Mode::LayoutOnly);
    const auto rows = static_cast<int>(state.range(0));
    std::vector<engine::ui::Text*> labels = BuildMenu(rows);
    // Both sets of strings are built ahead, keeping their construction out of the timed loop.
    // Alternating between them gives every label a text that differs from the previous frame's.
    std::vector<std::string> texts[2];
    for (int i = 0; i < rows; ++i) {
        texts[0].push_back("Item " + std::to_string(i) + " A");
        texts[1].push_back("Item " + std::to_string(i) + " B");
    }
    std::uint64_t frames = 0;
    for (int i = 0; i < 3; ++i) {
        MoveMouse(frames++);
        engine::Engine::Frame(1.0 / 60.0, 1.0 / 60.0);
    }
    // Read after the warm-up, so the first rasterising of the labels is not counted.
    const std::uint64_t rasterBefore = engine::ui::Text::RasterCount();
    std::uint64_t allocations = 0;
    std::uint64_t timed = 0;
    for (auto _ : state) {
        if (mode == Mode::DrawChangingText) {
            for (int i = 0; i < rows; ++i) {
                // The warm-up leaves frames at 3, so the first timed frame takes set 1 (B), the
                // next set 0 (A), and so on.
                labels[static_cast<std::size_t>(i)]->SetText(texts[frames % 2][static_cast<std::size_t>(i)]);
            }
        }
        MoveMouse(frames++);
        // Opened after the label changes and the mouse event: their time is measured, but only
        // allocations inside Frame are counted.
        bench::AllocationScope scope;
        engine::Engine::Frame(1.0 / 60.0, 1.0 / 60.0);
        allocations += scope.Count();
        timed++;
    }
    // UI/Draw/0 has no rows to divide by. With kIsRate and kInvert the counter is elapsed time
    // over rows * frames: 50 rows for 1000 frames in 0.1 s give 2 microseconds per row.
    if (rows > 0) {
        state.counters["ns_per_row"] =
            benchmark::Counter(static_cast<double>(rows) * static_cast<double>(timed),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(timed);
    state.counters["rasters_per_frame"] =
        static_cast<double>(engine::ui::Text::RasterCount() - rasterBefore) / static_cast<double>(timed);
    // Drawing is switched off again so that a later benchmark in this process does not inherit it.
    engine::Engine::SetRenderEnabled(false);
    engine::Engine::Reset();
}

void LayoutAndRouting(benchmark::State& state) {
    Run(state, Mode::LayoutOnly);
}
void Draw(benchmark::State& state) {
    Run(state, Mode::Draw);
}
void DrawChangingText(benchmark::State& state) {
    Run(state, Mode::DrawChangingText);
}

} // namespace

// Text of opening brackets with no closing one: the parse should grow with
// the length, not with its square (compare the two sizes).
void RichTextUnmatched(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(state.range(0)), '<');
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::ui::RichText::Parse(text));
    }
}

// The second size is four times the first: linear parsing takes about 4 times as long, quadratic
// about 16.
BENCHMARK(RichTextUnmatched)->Name("UI/RichTextUnmatched")->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(LayoutAndRouting)->Name("UI/LayoutAndRouting")->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(Draw)->Name("UI/Draw")->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawChangingText)->Name("UI/DrawChangingText")->Arg(50)->Unit(benchmark::kMicrosecond);
