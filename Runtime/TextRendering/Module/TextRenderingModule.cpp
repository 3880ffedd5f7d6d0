// The text rendering module's start-up, cache and device-reset hooks.
#include "Runtime/TextRendering/Module/TextRenderingModule.h"

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/TextRendering/ITextRendering.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"

namespace
{
// Main thread only; newest last.
std::vector<CachedTextLayout*>& CachedLayouts()
{
    static std::vector<CachedTextLayout*> layouts;
    return layouts;
}

void FreeLayout(CachedTextLayout* layout)
{
    if (layout->ownerSlot != nullptr)
        *layout->ownerSlot = nullptr;
    LabelDeleteObject(layout, kMemFontId);
}

class TextRenderingInterface final : public TextRendering::ITextRendering
{
public:
    TextMeshGenerator* GetTextMeshGenerator(const char16_t* text, size_t length,
                                            const TextMeshRequest& request) override
    {
        return ::GetTextMeshGenerator(text, length, request);
    }
    Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int32_t index) override
    {
        return generator.GetCursorPosition(rect, index);
    }
    int32_t GetCursorIndexAtPosition(const TextMeshGenerator& generator, const Rectf& rect, Vector2f point) override
    {
        return generator.GetCursorIndexAtPosition(rect, point);
    }
    void FlushTextMeshGenerators() override { RefreshTextMeshes(); }
    int32_t GetCharacterIndexAtWidth(Font& font, const char16_t* text, int32_t count, int32_t size, int32_t style,
                                     float width) override
    {
        return font.GetCharacterIndexAtWidth(text, count, size, style, width);
    }
};

// Faces are closed with the module so none outlives the font library.
void ReleaseFontFaces()
{
    ObjectPointerList fonts;
    Object::FindAllDerivedObjects(Font::kClassID, &fonts, false);
    for (Object* font : fonts)
        static_cast<Font*>(font)->ReleaseFace();
}

TextRenderingInterface g_Interface;

void NoModuleWork() {}
}  // namespace

CachedTextLayout* CreateCachedTextLayout(CachedTextLayout** ownerSlot)
{
    DestroyCachedTextLayout(ownerSlot);
    auto* layout = LabelNewObject<CachedTextLayout>(kMemFontId);
    layout->ownerSlot = ownerSlot;
    CachedLayouts().push_back(layout);
    if (ownerSlot != nullptr)
        *ownerSlot = layout;
    return layout;
}

void DestroyCachedTextLayout(CachedTextLayout** ownerSlot)
{
    if (ownerSlot == nullptr || *ownerSlot == nullptr)
        return;
    std::vector<CachedTextLayout*>& layouts = CachedLayouts();
    auto found = std::find(layouts.begin(), layouts.end(), *ownerSlot);
    if (found != layouts.end())
        layouts.erase(found);
    FreeLayout(*ownerSlot);
}

int GetCachedTextLayoutCount() { return static_cast<int>(CachedLayouts().size()); }

void ReleaseCachedTextObjects()
{
    std::vector<CachedTextLayout*>& layouts = CachedLayouts();
    while (!layouts.empty())
    {
        CachedTextLayout* newest = layouts.back();
        layouts.pop_back();
        FreeLayout(newest);
    }
}

void RefreshTextMeshes()
{
    ReleaseCachedTextObjects();
    FlushTextMeshGenerators();
}

void RefreshLoadedFonts()
{
    RebuildAllDynamicFontTextures();
    ObjectPointerList fonts;
    Object::FindAllDerivedObjects(Font::kClassID, &fonts, true);
    for (Object* font : fonts)
        static_cast<Font*>(font)->RebuildTexture();
}

void InstallTextRenderingModule()
{
    SetBuiltinModuleRegistration(BuiltinModule::kTextRendering, &RegisterTextRenderingModule);
}

void RegisterTextRenderingModule(RuntimeCallbackRegistry& registry)
{
    registry.RegisterModule(&NoModuleWork, &InitializeTextRenderingModule, &CleanupTextRenderingModule);
}

void InitializeTextRenderingModule()
{
    // One entry in each reset list however often the module starts: the lists are process-wide.
    UnregisterGfxDeviceResetHooks(&RefreshTextMeshes, &RefreshLoadedFonts);
    RegisterGfxDeviceReleaseHook(&RefreshTextMeshes);
    RegisterGfxDeviceRestoreHook(&RefreshLoadedFonts);
    SetITextRendering(&g_Interface);
}

void CleanupTextRenderingModule()
{
    UnregisterGfxDeviceResetHooks(&RefreshTextMeshes, &RefreshLoadedFonts);
    if (GetITextRendering() == &g_Interface)
        SetITextRendering(nullptr);
    RefreshTextMeshes();
    ReleaseFontFaces();
}
