/*
 * Registers the callbacks of the asset classes, runs the object model's class registration over
 * them and then rebuilds the table from class ID to script class. A function-local static runs all
 * this on the first call, so a fixture can ask from its constructor in each test and later calls
 * do nothing.
 */
#include "AssetClassesForTests.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/Loading/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Registering again only rebuilds the derivation table, which the classes
// added after start-up need.
bool RegisterOnce()
{
    RegisterClassCallbacksOf<TextAsset>();
    RegisterClassCallbacksOf<Shader>();
    RegisterClassCallbacksOf<Material>();
    RegisterClassCallbacksOf<ScriptMapper>();
    RegisterClassCallbacksOf<Texture2D>();
    RegisterClassCallbacksOf<RenderTexture>();
    RegisterClassCallbacksOf<Sprite>();
    RegisterClassCallbacksOf<ResourceManager>();
    RegisterClassCallbacksOf<AssetBundle>();
    Object::RunClassRegistration();
    // Without a scripting manager there is no script table to rebuild, and only the native
    // registration is done.
    if (ScriptingManager* manager = GetScriptingManager())
        manager->RebuildClassIDToScriptingClass();
    return true;
}
}  // namespace

void RegisterAssetClassesForTests()
{
    static const bool registered = RegisterOnce();
    (void)registered;
}
