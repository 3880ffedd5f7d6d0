// Filling an empty dynamic font texture with the 95 printable ASCII
// characters and 60 Thai ones at sizes 16, 24 and 32, through the font's
// request (DejaVu Sans with Loma as its fallback, on the GLES device), beside
// FreeType called straight (FT_Load_Char with FT_LOAD_RENDER at the same
// sizes) with glTexSubImage2D of each bitmap into a texture of the same
// size. The floor row is FreeType's rasterisation alone. Each fill ends with
// glFinish. After the table ours is printed as a ratio of the peer's and of
// the floor's time.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Benchmarks/HeadlessGLES.h"
#include "Benchmarks/RatioReporter.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/Textures/Texture.h"

namespace
{
constexpr char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kLoma[] = "/usr/share/fonts/truetype/tlwg/Loma.ttf";
// Each fill asks for 155 characters at these three sizes, so one iteration handles 465 glyphs.
constexpr int32_t kSizes[] = {16, 24, 32};
constexpr int32_t kFontSize = 16;

std::vector<uint8_t> FileBytes(const char* path)
{
    // The file is read in binary up to its end; a path that can't be opened gives an empty vector
    // rather than an error.
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The printable ASCII characters and the Thai letters, vowels and signs from U+0E01.
std::u16string SampleText()
{
    std::u16string text;
    // 0x20 to 0x7E is 95 characters. The Thai range below gives 58 more, and the two single code
    // points bring that to 60.
    for (char16_t code = 0x20; code < 0x7F; ++code)
        text.push_back(code);
    for (char16_t code = 0x0E01; code <= 0x0E3A; ++code)
        text.push_back(code);
    text.push_back(0x0E3F);
    text.push_back(0x0E40);
    return text;
}

struct Scene : HeadlessGLES
{
    // The classes are registered and run through RunClassRegistration before any object is
    // produced. If the device doesn't start, the constructor returns with ready still false and
    // font null, so the benchmarks have to test ready before they touch the font.
    Scene()
    {
        ExecuteStaticInitializations();
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Texture2D>();
        RegisterClassCallbacksOf<Font>(&InitFontSystem, nullptr, &CleanupFontSystem);
        Object::RunClassRegistration();
        Texture::InitializeClass();
        if (!Start())
            return;
        dejaVuBytes = FileBytes(kDejaVuSans);
        lomaBytes = FileBytes(kLoma);
        // The fallback is made first because the main font takes a pointer to it.
        loma = MakeFont(lomaBytes, "Loma", nullptr);
        // Thai comes from the fallback's face, under the name the font searches after its own.
        font = MakeFont(dejaVuBytes, "Loma", loma);
        text = SampleText();
        // The first fill grows the texture to the size every later one uses.
        Fill();
        // The scene counts as ready only if the first fill produced 155 * 3 = 465 rectangles. A
        // character missing at one size makes the count fall short, and the benchmarks are then
        // skipped rather than timed on less work.
        ready = font->GetCharacterRects().size() == text.size() * std::size(kSizes);
    }
    ~Scene()
    {
        // MakeFont lists each font ahead of its own texture, so a font is destroyed before the
        // texture it points to. Texture::CleanupClass runs once they are all gone.
        for (Object* object : objects)
            DestroySingleObject(object);
        Texture::CleanupClass();
    }

    Font* MakeFont(const std::vector<uint8_t>& bytes, const char* name, Font* fallback)
    {
        auto* texture = ProduceObject<Texture2D>(0, kMemTextureId);
        auto* made = ProduceObject<Font>();
        objects.push_back(made);
        objects.push_back(texture);
        made->SetDynamic(true);
        made->SetFontSize(kFontSize);
        made->SetTexture(texture);
        made->SetFontData(bytes.data(), bytes.size());
        made->AddFontName(name);
        made->AddFallbackFont(fallback);
        made->AwakeFromLoad(0);
        return made;
    }

    void Fill()
    {
        // Dropping the cached characters makes the requests below rasterise and upload again;
        // without it, later iterations would find the glyphs already present.
        font->ResetCachedTexture();
        for (int32_t size : kSizes)
            font->RequestCharactersInTexture(text.data(), static_cast<int32_t>(text.size()), size, 0, FormatChanges());
        // glFinish waits for the uploads, so their cost falls inside the iteration that issued
        // them.
        device->GetDispatch().gl.glFinish();
    }

    std::vector<uint8_t> dejaVuBytes;
    std::vector<uint8_t> lomaBytes;
    std::vector<Object*> objects;
    Font* loma = nullptr;
    Font* font = nullptr;
    std::u16string text;
    bool ready = false;
};

Scene& GetScene()
{
    // Built on the first call, which the benchmarks make ahead of their timed loops, and then
    // shared by all three, so the setup and the first fill are never timed.
    static Scene s_Scene;
    return s_Scene;
}

void BM_FontTextureThroughFont(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    for (auto _ : state)
        scene.Fill();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.text.size() * std::size(kSizes)));
}

// The same faces opened straight over FreeType's own library.
struct StraightFaces
{
    // FreeType reads a memory face from the caller's buffer without copying it, so the scene's
    // byte vectors must outlive these faces.
    explicit StraightFaces(const Scene& scene)
    {
        FT_Init_FreeType(&library);
        FT_New_Memory_Face(library, scene.dejaVuBytes.data(), static_cast<FT_Long>(scene.dejaVuBytes.size()), 0,
                           &latin);
        FT_New_Memory_Face(library, scene.lomaBytes.data(), static_cast<FT_Long>(scene.lomaBytes.size()), 0, &thai);
    }
    ~StraightFaces()
    {
        // The faces go before the library, because FT_Done_FreeType also destroys any face still
        // open and would leave these handles dangling.
        FT_Done_Face(latin);
        FT_Done_Face(thai);
        FT_Done_FreeType(library);
    }
    // FT_Get_Char_Index returns 0 for a character the face lacks, so whatever latin can't draw
    // goes to thai.
    FT_Face FaceFor(char16_t code) const { return FT_Get_Char_Index(latin, code) != 0 ? latin : thai; }

    FT_Library library = nullptr;
    FT_Face latin = nullptr;
    FT_Face thai = nullptr;
};

// Every glyph rasterised; the upload, when given, places each bitmap in rows.
template <class Upload>
void RasteriseAll(const Scene& scene, const StraightFaces& faces, Upload&& upload)
{
    for (int32_t size : kSizes)
    {
        // A width of 0 means the same as the height. Both faces are sized because either may serve
        // the next character.
        FT_Set_Pixel_Sizes(faces.latin, 0, static_cast<FT_UInt>(size));
        FT_Set_Pixel_Sizes(faces.thai, 0, static_cast<FT_UInt>(size));
        for (char16_t code : scene.text)
        {
            FT_Face face = faces.FaceFor(code);
            // The bitmap belongs to the face's glyph slot, which the next load overwrites, so
            // upload must finish with it before returning.
            if (FT_Load_Char(face, code, FT_LOAD_RENDER) == 0)
                upload(face->glyph->bitmap);
        }
    }
}

void BM_FontTextureStraight(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    const StraightFaces faces(scene);
    const GLEntryPoints& gl = scene.device->GetDispatch().gl;
    // The size is read after the scene's first fill, so the peer's texture matches the one the
    // font ended up with.
    const int width = scene.font->GetTextureWidth();
    const int height = scene.font->GetTextureHeight();
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<uint8_t> clear(static_cast<size_t>(width) * height, 0);
    // Glyph rows are packed to the byte. Under the default alignment of 4, a glyph 7 pixels wide
    // would be read 8 bytes to a row and come out skewed.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, clear.data());
    for (auto _ : state)
    {
        // Clearing the whole texture makes each iteration start from an empty one.
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_ALPHA, GL_UNSIGNED_BYTE, clear.data());
        int x = 0, y = 0, rowHeight = 0;
        RasteriseAll(scene, faces, [&](const FT_Bitmap& bitmap) {
            const int w = static_cast<int>(bitmap.width);
            const int h = static_cast<int>(bitmap.rows);
            // Characters without ink, such as the space, have an empty bitmap and take no room.
            if (w == 0 || h == 0)
                return;
            // Glyphs fill rows from left to right with a one-pixel gap. In a texture 256 wide, a
            // glyph 10 wide at x = 250 would end at 260, so it starts a new row below the tallest
            // glyph of the current one.
            if (x + w > width)
            {
                x = 0;
                y += rowHeight + 1;
                rowHeight = 0;
            }
            // Going back to the top overwrites earlier glyphs but keeps the upload inside the
            // texture; GL rejects a rectangle that runs past the edge.
            if (y + h > height)
                y = 0;
            gl.glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_ALPHA, GL_UNSIGNED_BYTE, bitmap.buffer);
            x += w + 1;
            rowHeight = std::max(rowHeight, h);
        });
        gl.glFinish();
    }
    gl.glDeleteTextures(1, &texture);
    // The calls above went straight to GL, behind the device's back, so its record of the bound
    // state has to be dropped before the font draws on it again.
    scene.device->InvalidateState();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.text.size() * std::size(kSizes)));
}

void BM_FontTextureFloor(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!SkipUnlessReady(state, scene.ready))
        return;
    const StraightFaces faces(scene);
    // The callback only keeps the bitmap pointer alive for the optimiser, so no GL work is timed.
    for (auto _ : state)
        RasteriseAll(scene, faces, [](const FT_Bitmap& bitmap) { benchmark::DoNotOptimize(bitmap.buffer); });
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.text.size() * std::size(kSizes)));
}

BENCHMARK(BM_FontTextureThroughFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontTextureStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontTextureFloor)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) {
        // These strings must match the names of the benchmark functions registered above.
        const double ours = reporter.Time("BM_FontTextureThroughFont");
        const double straight = reporter.Time("BM_FontTextureStraight");
        const double floor = reporter.Time("BM_FontTextureFloor");
        // The line is printed only when all three times are positive, which also keeps the
        // divisions from having a zero divisor.
        if (ours > 0 && straight > 0 && floor > 0)
            std::printf("font texture: font/straight %.2f, font/floor %.2f, straight/floor %.2f\n", ours / straight,
                        ours / floor, straight / floor);
    });
}
