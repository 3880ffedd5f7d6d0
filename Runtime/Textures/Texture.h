// Texture and Texture2D (least form): named assets with the pixel size of
// their image. Only what sprite geometry and materials read exists yet;
// image data, formats and uploads arrive with the texture subsystem.
#pragma once

#include "Runtime/Objects/NamedObject.h"

class Texture : public NamedObject
{
    DECLARE_OBJECT_CLASS(Texture, NamedObject, 27, true)
public:
    Texture(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // The image's size in pixels; 0 while there is no image.
    virtual int GetDataWidth() const { return 0; }
    virtual int GetDataHeight() const { return 0; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class Texture2D : public Texture
{
    DECLARE_OBJECT_CLASS(Texture2D, Texture, 28, false)
public:
    Texture2D(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    // Negative sizes read as 0.
    void SetDimensions(int width, int height);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    int m_Width = 0;
    int m_Height = 0;
};
