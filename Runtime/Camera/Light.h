// Light: a light component's colour and intensity, and the final colour
// lighting uses (colour × intensity), recomputed whenever either changes.
#pragma once

#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Objects/Behaviour.h"

class Light : public Behaviour
{
    DECLARE_OBJECT_CLASS(Light, Behaviour, 108, false)
public:
    Light(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void AddToManager() override {}
    void RemoveFromManager() override {}

    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity);
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }

private:
    void Precalc();

    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_Intensity = 1.0f;
    ColorRGBAf m_FinalColor{1.0f, 1.0f, 1.0f, 1.0f};
};
