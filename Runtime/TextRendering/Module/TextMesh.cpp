// TextMesh's text, font and cached layout.
#include "Runtime/TextRendering/Module/TextMesh.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextRenderingModule.h"

TextMesh::~TextMesh() { DropLayout(); }

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Text);
    TRANSFER(m_Font);
}

void TextMesh::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    DropLayout();
}

void TextMesh::SetText(const Text& text)
{
    m_Text = text;
    DropLayout();
}

Font* TextMesh::GetFont() const { return DynamicObjectCast<Font>(Object::IDToPointer(m_Font.GetInstanceID())); }

void TextMesh::SetFont(Font* font)
{
    m_Font.SetInstanceID(font != nullptr ? font->GetInstanceID() : 0);
    DropLayout();
}

void TextMesh::DropLayout() { DestroyCachedTextLayout(&m_Layout); }

const TextGenerator* TextMesh::GetLayout()
{
    Font* font = GetFont();
    if (font == nullptr)
        return nullptr;
    if (m_Layout == nullptr)
    {
        CachedTextLayout* layout = CreateCachedTextLayout(&m_Layout);
        TextLayoutSettings settings;
        settings.horizontalOverflow = TextWrap::kOverflow;
        settings.verticalOverflow = TextWrap::kOverflow;
        settings.generateOutOfBounds = true;
        font->GenerateText(layout->generator, m_Text.data(), m_Text.size(), settings);
    }
    return &m_Layout->generator;
}

IMPLEMENT_OBJECT_TRANSFERS(TextMesh)
