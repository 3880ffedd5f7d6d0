// The texture's stored size and colour space.
#include "Runtime/Textures/Texture.h"

#include <algorithm>

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

void Texture::SetStoredColorSpace(int value)
{
    // Textures are not uploaded, so there are no sampler settings to reapply.
    m_StoredColorSpace = value;
}

template <class TransferFunction>
void Texture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void Texture2D::SetDimensions(int width, int height)
{
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    m_ImageData.clear();
    m_ImageCount = 0;
    ++m_ImageVersion;
}

template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Width);
    TRANSFER(m_Height);
}

IMPLEMENT_OBJECT_TRANSFERS(Texture)
IMPLEMENT_OBJECT_TRANSFERS(Texture2D)
