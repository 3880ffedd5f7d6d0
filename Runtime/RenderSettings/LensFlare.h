// LensFlare: the component that puts a flare at its game object, or
// infinitely far along its forward direction, kept as a record of the flare
// manager while enabled. FlareLayer: the camera component under which a
// camera draws flares, with a visibility list of its own while enabled.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/BitField.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Objects/Behaviour.h"

class LensFlare : public Behaviour
{
    DECLARE_OBJECT_CLASS(LensFlare, Behaviour, 123, false)
public:
    LensFlare(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Registers the "OnTransformChanged" handler.
    static void InitializeClass();

    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int32_t GetFlare() const { return m_Flare; }
    void SetFlare(int32_t flare) { m_Flare = flare; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    float GetBrightness() const { return m_Brightness; }
    void SetBrightness(float brightness) { m_Brightness = brightness; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    void SetFadeSpeed(float speed) { m_FadeSpeed = speed; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }
    bool GetDirectional() const { return m_Directional; }
    void SetDirectional(bool directional) { m_Directional = directional; }
    // -1 while not registered.
    int GetHandle() const { return m_Handle; }

    // Pushes the flare's state to its record when registered.
    void PushState();

private:
    int32_t m_Flare = 0;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 0.0f};
    float m_Brightness = 1.0f;
    float m_FadeSpeed = 3.0f;
    BitField m_IgnoreLayers;
    bool m_Directional = false;
    int m_Handle = -1;
};

class FlareLayer : public Behaviour
{
    DECLARE_OBJECT_CLASS(FlareLayer, Behaviour, 124, false)
public:
    FlareLayer(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Lists the game object's camera with the flare manager, and drops it.
    void AddToManager() override;
    void RemoveFromManager() override;
};
