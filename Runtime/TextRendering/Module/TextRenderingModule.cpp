// The text rendering module's start-up, cache and device-reset hooks.
#include "Runtime/TextRendering/Module/TextRenderingModule.h"

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/TextRendering/ITextRendering.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"

namespace
{
// Connects the text module to the engine core: it fills the built-in module slot, installs the
// device-reset and VR callbacks, and publishes an object whose methods forward to the module's
// free functions, generators and fonts. Control runs from InstallTextRenderingModule to
// RegisterTextRenderingModule, which hands over the start-up and clean-up functions. Start-up may
// run again without a clean-up in between, as it takes its callbacks out before adding them.
// Clean-up withdraws the hooks and the interface first, then empties the mesh cache and closes the
// font faces.
class TextRenderingInterface final : public TextRendering::ITextRendering
{
public:
    TextMeshGenerator* GetTextMeshGenerator(const char16_t* text, size_t length,
                                            const TextMeshRequest& request) override
    {
        // The leading :: is needed: without it the name finds this method first and the call would
        // recurse.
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
    void FlushTextMeshGenerators() override { ::FlushTextMeshGenerators(); }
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

// Published by address and compared by address at clean-up, so it has static lifetime rather than
// belonging to one start of the module.
TextRenderingInterface g_Interface;

// Fills the first of the three callback places, for which this module has nothing to do.
void NoModuleWork() {}
}  // namespace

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
    UnregisterGfxDeviceResetHooks(&FlushTextMeshGenerators, &RefreshLoadedFonts);
    RegisterGfxDeviceReleaseHook(&FlushTextMeshGenerators);
    RegisterGfxDeviceRestoreHook(&RefreshLoadedFonts);
    // The VR device re-creates the display device: cached meshes go first,
    // fonts' textures are emptied after and refill on demand.
    VRReinitializeCallbacks& reinitialize = GetVRReinitializeCallbacks();
    reinitialize.beforeVRReinitialize.Unregister(&FlushTextMeshGenerators);
    reinitialize.beforeVRReinitialize.Register(&FlushTextMeshGenerators);
    reinitialize.afterVRReinitialize.Unregister(&RebuildAllDynamicFontTextures);
    reinitialize.afterVRReinitialize.Register(&RebuildAllDynamicFontTextures);
    SetITextRendering(&g_Interface);
}

void CleanupTextRenderingModule()
{
    UnregisterGfxDeviceResetHooks(&FlushTextMeshGenerators, &RefreshLoadedFonts);
    GetVRReinitializeCallbacks().beforeVRReinitialize.Unregister(&FlushTextMeshGenerators);
    GetVRReinitializeCallbacks().afterVRReinitialize.Unregister(&RebuildAllDynamicFontTextures);
    // Another implementation may have been set since start-up; it is left in place.
    if (GetITextRendering() == &g_Interface)
        SetITextRendering(nullptr);
    // Comes after the interface is withdrawn, so code that fetches it anew cannot refill the cache
    // before the faces are closed.
    FlushTextMeshGenerators();
    ReleaseFontFaces();
}
