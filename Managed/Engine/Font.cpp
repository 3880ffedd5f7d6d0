// The managed half of Font: the rebuild notifications and the internal calls.
#include "Managed/Engine/Font.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Material.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/FontCalls.h"

namespace MoxelEngine
{

// Null while no handler is registered; shared by all fonts.
ostrac::Ref<Font::TextureRebuiltHandler> Font::textureRebuilt;

// The internal calls take a non-const Font, hence the const_cast here and in the getters below.
ostrac::Ref<Material> Font::material() const
{
    return ostrac::CastTo<Material>(Calls::Font::get_material(const_cast<Font*>(this)));
}

bool Font::HasCharacter(char16_t c) const { return Calls::Font::HasCharacter(const_cast<Font*>(this), c); }

bool Font::dynamic() const { return Calls::Font::get_dynamic(const_cast<Font*>(this)); }

int32_t Font::fontSize() const { return Calls::Font::get_fontSize(const_cast<Font*>(this)); }

// Combine yields a new delegate and leaves the old one unchanged, which is why the copy held by
// InvokeTextureRebuilt_Internal still has its full list when a handler adds or removes another.
void Font::add_textureRebuilt(TextureRebuiltHandler* handler)
{
    textureRebuilt = TextureRebuiltHandler::Combine(textureRebuilt, ostrac::Ref<TextureRebuiltHandler>(handler));
}

// Removing the last handler leaves null, which the invocation tests for.
void Font::remove_textureRebuilt(TextureRebuiltHandler* handler)
{
    textureRebuilt = TextureRebuiltHandler::Remove(textureRebuilt, ostrac::Ref<TextureRebuiltHandler>(handler));
}

void Font::InvokeTextureRebuilt_Internal(Font* font)
{
    // A copy, so a handler that changes the event finishes this call's list.
    const ostrac::Ref<TextureRebuiltHandler> handlers = textureRebuilt;
    if (handlers)
        handlers->Invoke(font);
    if (font == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    // The local reference keeps the callback alive while it runs, even if it clears or replaces
    // the field on the font.
    const ostrac::Ref<FontTextureRebuildCallback> callback = font->m_FontTextureRebuildCallback;
    if (callback)
        callback->Invoke();
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Font, MoxelEngine::Object)
{
    OSTRAC_FIELDS(m_FontTextureRebuildCallback).Private();
    OSTRAC_STATIC_FIELD(textureRebuilt).Private();
    OSTRAC_METHOD(InvokeTextureRebuilt_Internal);
}

// A nested class, so its script name is given explicitly with its outer class.
MOXEL_ENGINE_CLASS(MoxelEngine::Font::FontTextureRebuildCallback, ostrac::MulticastDelegate,
                   "Font/FontTextureRebuildCallback")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
