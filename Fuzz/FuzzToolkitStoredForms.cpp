// Fuzz target: the stored forms of the toolkit's atlas and sprite widgets
// (the atlas with its sprite list, the simple, sliced and filled sprites)
// read by the script-field readers, then used as a scene would use them.
// Whatever the bytes: every listed sprite name is found again by its
// atlas, the pixel size reads within its bounds, a sprite's pivot offset
// is finite, and a filled sprite's amount reads within 0 to 1. The
// selector's low two bits pick the reader, the next two the class.
#include <cmath>
#include <cstdint>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzScriptFieldRead.h"
#include "Managed/Toolkit/Widgets/UIAtlas.h"
#include "Managed/Toolkit/Widgets/UIFilledSprite.h"
#include "Managed/Toolkit/Widgets/UISlicedSprite.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace
{
using toolkit::UIAtlas;

void UseAtlas(UIAtlas& atlas)
{
    const float pixelSize = atlas.pixelSize();
    FuzzCheck(pixelSize >= UIAtlas::kMinPixelSize && pixelSize <= UIAtlas::kMaxPixelSize);
    FuzzCheck(UIAtlas::CheckIfRelated(&atlas, &atlas) == toolkit::Alive(&atlas));
    const toolkit::BetterList<ostrac::Ref<ostrac::String>> names = atlas.GetListOfSprites();
    for (int32_t i = 0; i < names.size; ++i)
    {
        const ostrac::Ref<UIAtlas::Sprite> found = atlas.GetSprite(names[i]);
        FuzzCheck(found && found->name && found->name->GetLength() == names[i]->GetLength());
        FuzzCheck(atlas.GetListOfSprites(names[i]).size > 0);
    }
}

template <class Sprite>
void UseSprite(Sprite& sprite)
{
    const MoxelEngine::Vector2 offset = sprite.pivotOffset();
    FuzzCheck(std::isfinite(offset.x) && std::isfinite(offset.y));
    if constexpr (std::is_same_v<Sprite, toolkit::UIFilledSprite>)
    {
        const float amount = sprite.fillAmount();
        FuzzCheck(amount >= 0.0f && amount <= 1.0f);
    }
}
}  // namespace

void FuzzSetUp()
{
    StartFuzzScriptFields();
    ScriptFieldTree(ostrac::ClassOf<UIAtlas>());
    ScriptFieldTree(ostrac::ClassOf<toolkit::UISprite>());
    ScriptFieldTree(ostrac::ClassOf<toolkit::UISlicedSprite>());
    ScriptFieldTree(ostrac::ClassOf<toolkit::UIFilledSprite>());
}

void FuzzOneInput(const FuzzInput& input)
{
    switch ((input.selector >> 2) & 3)
    {
        case 0:
            ReadAndUse<UIAtlas>(input, UseAtlas);
            break;
        case 1:
            ReadAndUse<toolkit::UISprite>(input, UseSprite<toolkit::UISprite>);
            break;
        case 2:
            ReadAndUse<toolkit::UISlicedSprite>(input, UseSprite<toolkit::UISlicedSprite>);
            break;
        default:
            ReadAndUse<toolkit::UIFilledSprite>(input, UseSprite<toolkit::UIFilledSprite>);
            break;
    }
}
