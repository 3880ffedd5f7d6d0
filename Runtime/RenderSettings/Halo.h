// Halo: the component that puts a halo of its colour and size around its
// game object, kept as a record of the scene's halo manager while enabled.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Objects/Behaviour.h"

class Halo : public Behaviour
{
    DECLARE_OBJECT_CLASS(Halo, Behaviour, 122, false)
public:
    Halo(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Registers the "OnTransformChanged" handler.
    static void InitializeClass();

    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    const ColorRGBA32& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA32& color) { m_Color = color; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    // 0 while not registered.
    int GetHandle() const { return m_Handle; }

    // Pushes colour, layer, position and size to the record when registered.
    void PushState();

private:
    ColorRGBA32 m_Color{128, 128, 128, 255};
    float m_Size = 5.0f;
    int m_Handle = 0;
};
