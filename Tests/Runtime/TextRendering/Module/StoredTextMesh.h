// The stored form of TextMesh as a plain value, in field order, with
// values unlike the defaults in every field.
#pragma once

#include <string>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/TextMesh.h"

// Writes a text mesh's stored bytes from plain values, so a test can compare what TextMesh reads
// with these fields one by one. Transfer follows the declaration order, and a field moved there
// would shift those after it. The two PPtr fields start out empty and are for the test to fill in.
struct StoredTextMesh
{
    static const char* GetTypeString() { return "TextMesh"; }

    PPtr<Moxel::GameObject> m_GameObject;
    std::string m_Text = "Pellmora";
    float m_OffsetZ = -0.25f;
    float m_CharacterSize = 0.5f;
    float m_LineSpacing = 1.5f;
    int16_t m_Anchor = 7;
    int16_t m_Alignment = 2;
    float m_TabSize = 8.0f;
    int32_t m_FontSize = 24;
    int32_t m_FontStyle = 3;
    bool m_RichText = false;
    PPtr<Font> m_Font;
    ColorRGBA32 m_Color{0x12, 0x34, 0x56, 0x78};

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(TextMesh::kStoredVersion);
        TRANSFER(m_GameObject);
        TRANSFER(m_Text);
        // The string has a variable length, so padding is needed before the floats.
        transfer.Align();
        TRANSFER(m_OffsetZ);
        TRANSFER(m_CharacterSize);
        TRANSFER(m_LineSpacing);
        TRANSFER(m_Anchor);
        TRANSFER(m_Alignment);
        TRANSFER(m_TabSize);
        TRANSFER(m_FontSize);
        TRANSFER(m_FontStyle);
        TRANSFER(m_RichText);
        // Pads after the one-byte bool, before the font reference.
        transfer.Align();
        TRANSFER(m_Font);
        TRANSFER(m_Color);
    }
};
