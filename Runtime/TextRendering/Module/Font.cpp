// Font's data, face and texture rebuild.
#include "Runtime/TextRendering/Module/Font.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/FontFace.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

Font::Font(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Font::~Font() = default;

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_FontSize);
    transfer.Transfer(m_Dynamic, "m_Dynamic", kMetaBoolean);
    transfer.Align();
    TRANSFER(m_DefaultMaterial);
    TRANSFER(m_FontData);
}

void Font::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    ReleaseFace();
}

void Font::SetFontSize(int32_t size)
{
    m_FontSize = size;
    ReleaseFace();
}

Material* Font::GetMaterial() const
{
    return DynamicObjectCast<Material>(Object::IDToPointer(m_DefaultMaterial.GetInstanceID()));
}

void Font::SetMaterial(Material* material)
{
    m_DefaultMaterial.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
}

void Font::SetFontData(const uint8_t* bytes, size_t size)
{
    m_FontData.assign(bytes, bytes + size);
    ReleaseFace();
}

void Font::ReleaseFace()
{
    m_Face.reset();
    m_FaceFailed = false;
}

FontFace* Font::GetFace()
{
    if (m_Face != nullptr)
        return m_Face.get();
    if (m_FaceFailed)
        return nullptr;
    auto face = std::make_unique<FontFace>();
    if (m_FontSize <= 0 || !face->OpenMemory(m_FontData.data(), m_FontData.size(), m_FontSize))
    {
        LogError(FormatString("Font '%s' cannot be used: its data is no readable font at size %d.", GetName(),
                              static_cast<int>(m_FontSize))
                     .c_str());
        m_FaceFailed = true;
        return nullptr;
    }
    m_Face = std::move(face);
    return m_Face.get();
}

bool Font::HasCharacter(char32_t character)
{
    FontFace* face = GetFace();
    return face != nullptr && face->HasCharacter(character);
}

bool Font::GenerateText(TextMeshGenerator& generator, const char* utf8, size_t length,
                        const TextLayoutSettings& settings)
{
    FontFace* face = GetFace();
    if (face == nullptr)
    {
        generator.Reset();
        return false;
    }
    face->ResetAtlasOverflow();
    bool valid = generator.Populate(*face, utf8, length, settings);
    if (face->HasAtlasOverflowed())
    {
        face->ClearGlyphs();
        valid = generator.Populate(*face, utf8, length, settings);
        NotifyTextureRebuilt();
    }
    return valid;
}

void Font::RebuildTexture()
{
    if (m_Face != nullptr)
        m_Face->ClearGlyphs();
    NotifyTextureRebuilt();
}

void Font::NotifyTextureRebuilt()
{
    const ScriptingManager* manager = GetScriptingManager();
    ScriptingMethodPtr method = manager != nullptr ? manager->GetCommonClasses().fontInvokeTextureRebuilt : nullptr;
    if (method != nullptr)
        InvokeWithNativeObject(method, this);
}

IMPLEMENT_OBJECT_TRANSFERS(Font)
