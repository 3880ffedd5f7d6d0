// The render texture's stored size.
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>

#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

void RenderTexture::SetWidth(int width) { m_Width = std::max(width, 0); }

void RenderTexture::SetHeight(int height) { m_Height = std::max(height, 0); }

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Width);
    TRANSFER(m_Height);
}

IMPLEMENT_OBJECT_TRANSFERS(RenderTexture)
