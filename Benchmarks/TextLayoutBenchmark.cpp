// Laying out a 2,000-code-unit paragraph with wrapping, kerning and colour
// tags through TextLayout, beside a plain loop over the same glyph records
// of the same font: the advance and quad lookup, the kerning lookup, the
// wrap test and the quad write into a preallocated array, without markup,
// word breaks or line records. The font is a static one with a record for
// each printable ASCII character and a kerning table, read through its own
// transfer. After the table the layout's time is printed as a ratio of the
// loop's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextLayout.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/TextRendering/Module/StoredFont.h"

namespace
{
constexpr size_t kParagraphUnits = 2000;
constexpr float kWrapWidth = 320.0f;
constexpr float kLineHeight = 19.0f;
constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kLastPrintable = 0x7E;

// Words of the shop's notices, every eighth in a colour tag, until the
// paragraph holds its code units.
std::u16string Paragraph()
{
    const char16_t* const words[] = {u"Autumn", u"catalog:", u"Wave", u"To", u"AVAILABLE", u"pages,", u"Yes", u"it's",
                                     u"12", u"copies", u"of", u"Tolkien", u"and", u"Vaughan", u"at", u"the", u"counter."};
    std::u16string text;
    for (size_t word = 0; text.size() < kParagraphUnits; ++word)
    {
        const std::u16string next = words[word % std::size(words)];
        text += word % 8 == 3 ? u"<color=#7a1010>" + next + u"</color> " : next + u" ";
    }
    text.resize(kParagraphUnits);
    return text;
}

// The font's advances vary by character the way a proportional face's do.
float AdvanceOf(char16_t code) { return 5.0f + static_cast<float>((code * 7) % 6); }

StoredFont StoredFace()
{
    StoredFont stored;
    stored.m_LineSpacing = kLineHeight;
    stored.m_Ascent = 15.0f;
    for (char16_t code = kFirstPrintable; code <= kLastPrintable; ++code)
    {
        CharacterInfo record = MakeCharacter(code, AdvanceOf(code));
        record.vert = {0.5f, -2.0f, AdvanceOf(code) - 1.0f, -12.0f};
        stored.m_CharacterRects.push_back(record);
    }
    const char pairs[][2] = {{'A', 'V'}, {'T', 'o'}, {'W', 'a'}, {'V', 'a'}, {'Y', 'e'}, {'L', 'T'}};
    for (const auto& pair : pairs)
        stored.m_KerningValues.push_back({{static_cast<uint16_t>(pair[0]), static_cast<uint16_t>(pair[1])}, -1.0f});
    std::sort(stored.m_KerningValues.begin(), stored.m_KerningValues.end(),
              [](const auto& a, const auto& b) { return FontKerningValues::KeyBefore(a.first, b.first); });
    return stored;
}

struct Scene
{
    Scene()
    {
        ExecuteStaticInitializations();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Font>(&InitFontSystem, nullptr, &CleanupFontSystem);
        Object::RunClassRegistration();
        font = ProduceObject<Font>();
        StoredFont stored = StoredFace();
        ReadStored(*font, WriteStored(stored), kNoTransferInstructionFlags, kMemFontId);
        font->AwakeFromLoad(0);
        text = Paragraph();
        vertices.assign(4 * (text.size() + 1), UIVertex{});
        parameters.extents = Vector2f(kWrapWidth, 100000.0f);
        parameters.richText = true;
    }
    ~Scene() { DestroySingleObject(font); }

    Font* font = nullptr;
    std::u16string text;
    std::vector<UIVertex> vertices;
    TextLayoutParameters parameters;
};

Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

void BM_ParagraphThroughTextLayout(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        TextLayout layout(scene.text.data(), scene.text.size(), *scene.font, scene.parameters, scene.vertices);
        layout.Prepare();
        layout.ReserveIndices(0, 6 * scene.text.size());
        benchmark::DoNotOptimize(layout.Layout());
        benchmark::DoNotOptimize(layout.GetTextRect());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.text.size()));
}

void BM_ParagraphPlainLoop(benchmark::State& state)
{
    Scene& scene = GetScene();
    const Font& font = *scene.font;
    const ColorRGBA32 white{255, 255, 255, 255};
    for (auto _ : state)
    {
        float x = 0.0f;
        float y = 0.0f;
        char16_t previous = 0;
        UIVertex* quad = scene.vertices.data();
        for (char16_t code : scene.text)
        {
            Rectf vert, uv;
            bool flipped = false;
            font.GetCharacterRenderInfo(code, 0, 0, vert, uv, flipped);
            float advance = font.GetCharacterAdvance(code, 0, 0);
            if (const float* kerning = font.GetKerningValues().Find(previous, code))
                advance += *kerning;
            if (x + advance > kWrapWidth)
            {
                x = 0.0f;
                y += kLineHeight;
            }
            const float left = x + vert.x;
            const float top = y - vert.y;
            const auto corner = [&](int index, float cx, float cy, float u, float v) {
                quad[index].position = Vector3f(cx, cy, 0.0f);
                quad[index].color = white;
                quad[index].uv0 = Vector2f(u, v);
            };
            corner(0, left, top, uv.x, uv.y + uv.height);
            corner(1, left + vert.width, top, uv.x + uv.width, uv.y + uv.height);
            corner(2, left + vert.width, top - vert.height, uv.x + uv.width, uv.y);
            corner(3, left, top - vert.height, uv.x, uv.y);
            quad += 4;
            x += advance;
            previous = code;
        }
        benchmark::DoNotOptimize(scene.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.text.size()));
}

BENCHMARK(BM_ParagraphThroughTextLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParagraphPlainLoop)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        const double ours = reporter.Time("BM_ParagraphThroughTextLayout");
        const double loop = reporter.Time("BM_ParagraphPlainLoop");
        if (ours > 0 && loop > 0)
            std::printf("text layout: layout/plain loop %.2f\n", ours / loop);
    });
}
