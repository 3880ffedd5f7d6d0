// Fuzz target: the UI library's image, layout element, graphic raycaster,
// mask, raw image, vertex effects and fitters read from their stored fields
// under their current and former names, and the image mesh builders driven by arbitrary sprite sizes,
// borders, margins, texture coordinates, pixels per unit and rectangles,
// as files may give them, and fill settings as code may set them. Whatever the bytes: a loaded image's fill origin
// is one its fill method has a place for, and every mesh is made of whole
// quads of finite vertices, no more than a canvas renderer draws. The
// selector's low two bits pick the reader, the next three the case.
#include <cmath>
#include <cstdint>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScriptFieldRead.h"
#include "Managed/EngineUI/BaseVertexEffect.h"
#include "Managed/EngineUI/GraphicRaycaster.h"
#include "Managed/EngineUI/Image.h"
#include "Managed/EngineUI/ImageMeshes.h"
#include "Managed/EngineUI/LayoutElement.h"
#include "Managed/EngineUI/LayoutFitters.h"
#include "Managed/EngineUI/Mask.h"
#include "Managed/EngineUI/RawImage.h"
#include "Managed/EngineUI/Shadow.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace
{
using UIImage = MoxelEngine::UI::Image;
using MoxelEngine::UI::ImageMeshes;
using MoxelEngine::UI::ImageMeshInput;

// What a canvas renderer still draws.
constexpr int32_t kVertexLimit = 65535;

void UseImage(UIImage& image)
{
    image.OnAfterDeserialize();
    const int32_t origin = image.fillOrigin();
    const bool straight =
        image.fillMethod() == UIImage::FillMethod::Horizontal || image.fillMethod() == UIImage::FillMethod::Vertical;
    FuzzCheck(origin >= 0 && origin <= (straight ? 1 : 3));
    FuzzCheck(!(image.fillAmount() < 0.0f) && !(image.fillAmount() > 1.0f));
}

template <class T>
void UseUIGraphicsNothing(T&)
{}

// The input's values in turn; 0 once they run out.
struct FloatReader
{
    const FuzzInput& input;
    size_t at = 0;
    template <class Value = float>
    Value Next()
    {
        if (at + sizeof(Value) > input.size)
            return Value{};
        const Value value = FuzzRead<Value>(input.bytes + at);
        at += sizeof(Value);
        return value;
    }
    MoxelEngine::Vector2 Next2() { return MoxelEngine::Vector2(Next(), Next()); }
    MoxelEngine::Vector4 Next4() { return MoxelEngine::Vector4(Next(), Next(), Next(), Next()); }
};

void BuildMeshes(const FuzzInput& input)
{
    FloatReader read{input};
    ImageMeshInput mesh;
    mesh.sprite.size = read.Next2();
    mesh.sprite.border = read.Next4();
    mesh.sprite.padding = read.Next4();
    mesh.sprite.outerUV = read.Next4();
    mesh.sprite.innerUV = read.Next4();
    const MoxelEngine::Vector4 rect = read.Next4();
    mesh.rect = MoxelEngine::Rect(rect.x, rect.y, rect.z, rect.w);
    mesh.pivot = read.Next2();
    mesh.pixelsPerUnit = read.Next();
    mesh.fillCenter = (input.selector & 0x20) != 0;
    // Fill settings as code may set them: any method value, amount and origin.
    MoxelEngine::UI::FillSettings fill;
    fill.method = read.Next<int32_t>();
    fill.amount = read.Next();
    fill.origin = read.Next<int32_t>();
    fill.clockwise = (input.selector & 0x80) != 0;

    const ostrac::Ref<ostrac::List<MoxelEngine::UIVertex>> vbo = ostrac::List<MoxelEngine::UIVertex>::Create();
    const bool preserveAspect = (input.selector & 0x40) != 0;
    for (int kind = 0; kind < 4; ++kind)
    {
        vbo->Clear();
        if (kind == 0)
            ImageMeshes::GenerateSimpleSprite(*vbo, mesh, preserveAspect);
        else if (kind == 1)
            ImageMeshes::GenerateSlicedSprite(*vbo, mesh);
        else if (kind == 2)
            ImageMeshes::GenerateTiledSprite(*vbo, mesh);
        else
            ImageMeshes::GenerateFilledSprite(*vbo, mesh, preserveAspect, fill);
        FuzzCheck(vbo->Count() % 4 == 0 && vbo->Count() <= kVertexLimit);
        for (int32_t i = 0; i < vbo->Count(); ++i)
            FuzzCheck(std::isfinite((*vbo)[i].position.x) && std::isfinite((*vbo)[i].position.y));
    }
}
}  // namespace

void FuzzSetUp()
{
    StartFuzzScriptFields();
    for (ostrac::Class* klass :
         {ostrac::ClassOf<UIImage>(), ostrac::ClassOf<MoxelEngine::UI::LayoutElement>(),
          ostrac::ClassOf<MoxelEngine::UI::GraphicRaycaster>(), ostrac::ClassOf<MoxelEngine::UI::Mask>(),
          ostrac::ClassOf<MoxelEngine::UI::RawImage>(), ostrac::ClassOf<MoxelEngine::UI::Outline>(),
          ostrac::ClassOf<MoxelEngine::UI::ContentSizeFitter>(), ostrac::ClassOf<MoxelEngine::UI::AspectRatioFitter>()})
        ScriptFieldTree(klass);
}

void FuzzOneInput(const FuzzInput& input)
{
    switch ((input.selector >> 2) & 7)
    {
        case 0:
            ReadAndUse<UIImage>(input, UseImage);
            break;
        case 1:
            ReadAndUse<MoxelEngine::UI::LayoutElement>(input, UseUIGraphicsNothing<MoxelEngine::UI::LayoutElement>);
            break;
        case 2:
            ReadAndUse<MoxelEngine::UI::GraphicRaycaster>(input,
                                                          UseUIGraphicsNothing<MoxelEngine::UI::GraphicRaycaster>);
            break;
        case 3:
            ReadAndUse<MoxelEngine::UI::Mask>(input, UseUIGraphicsNothing<MoxelEngine::UI::Mask>);
            break;
        case 4:
            ReadAndUse<MoxelEngine::UI::RawImage>(input, UseUIGraphicsNothing<MoxelEngine::UI::RawImage>);
            break;
        case 5:
            ReadAndUse<MoxelEngine::UI::Outline>(input, UseUIGraphicsNothing<MoxelEngine::UI::Outline>);
            break;
        case 6:
            ReadAndUse<MoxelEngine::UI::ContentSizeFitter>(input,
                                                           UseUIGraphicsNothing<MoxelEngine::UI::ContentSizeFitter>);
            ReadAndUse<MoxelEngine::UI::AspectRatioFitter>(input,
                                                           UseUIGraphicsNothing<MoxelEngine::UI::AspectRatioFitter>);
            break;
        default:
            BuildMeshes(input);
            break;
    }
}
