// The sparse texture's description, its stored layout and the device
// texture its clean-up deletes.
#include "Runtime/Textures/SparseTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

SparseTexture::SparseTexture(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode)
{
    SetDimension(kTextureDimension2D);
}

// Repeats the clean-up's deletion harmlessly: once m_Created is cleared, DeleteDeviceTexture
// returns at once.
SparseTexture::~SparseTexture() { DeleteDeviceTexture(); }

void SparseTexture::CleanupBeforeDestroy()
{
    // Runs before the base clean-up, while the texture ID is still this object's to read.
    DeleteDeviceTexture();
    Super::CleanupBeforeDestroy();
}

void SparseTexture::DeleteDeviceTexture()
{
    if (!m_Created)
        return;
    // Without a device the deletion is skipped, but the flag is still cleared below, so a later
    // call does not try again.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DeleteTexture(GetTextureID());
    m_Created = false;
}

void SparseTexture::UnloadFromGfxDevice(bool /*forceUnloadAll*/) { DeleteDeviceTexture(); }

bool SparseTexture::BlitToImage(ImageReference& /*image*/, int /*imageIndex*/) { return false; }

template <class TransferFunction> void SparseTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MipCount, "m_MipCount");
    transfer.Transfer(m_Format, "m_Format");
    // The colour space is reached through accessors, so it passes through a local that is written
    // back only when reading.
    int32_t colorSpace = GetStoredColorSpace();
    transfer.Transfer(colorSpace, "m_ColorSpace");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    if constexpr (TransferFunction::kIsReading)
    {
        SetStoredColorSpaceNoApply(colorSpace);
        // The base's flag and device size are not transferred here but derived from the fields
        // just read; a mip count of 1 means no mipmaps.
        SetMipMapFlag(m_MipCount > 1);
        SetDeviceSize(m_Width, m_Height);
    }
}

IMPLEMENT_OBJECT_TRANSFERS(SparseTexture)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(SparseTexture);
