// Projector: a component that projects its material onto the renderers in
// its frustum, as a slide projector would. While enabled it is a camera
// renderable at its material's queue; the render loop calls it there and
// it draws each visible renderer in its frustum once more with the
// material, after setting the matrices that map the renderer's vertices into
// the projector's texture space ("_Projector"), distance range
// ("_ProjectorDistance") and clip range ("_ProjectorClip").
#pragma once

#include "Runtime/Camera/Renderable.h"
#include "Runtime/Numerics/BitField.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class Material;
class Shader;

// The matrices of one draw, with the material they project.
struct ProjectorMatrices
{
    Matrix4x4f texture;
    Matrix4x4f distance;
    Matrix4x4f clip;
    Matrix4x4f culling;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int passCount = 0;
};

class Projector : public Behaviour, public Renderable
{
    DECLARE_OBJECT_CLASS(Projector, Behaviour, 119, false)
public:
    // A material queue of 2000 (geometry) is drawn after the opaque objects.
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kAfterOpaqueQueue = 2501;

    Projector(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Registers the renames of the old orthographic field names.
    static void InitializeClass();

    void Reset() override;
    // Repairs degenerate frustum settings.
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Render(const CullResults& results, ShaderPassContext& context) override;
    // Draws the projection onto the visible renderers of the results.
    virtual void RenderProjection(const CullResults& results);

    Matrix4x4f GetProjectionMatrix() const;
    void ComputeMatrices(Material& material, ProjectorMatrices& output) const;
    // The queue the projector is registered at.
    int GetRenderQueue() const;

    float GetNearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float distance) { m_NearClipPlane = distance; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float distance) { m_FarClipPlane = distance; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float aspect) { m_AspectRatio = aspect; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    int32_t GetMaterial() const { return m_Material.GetInstanceID(); }
    void SetMaterial(int32_t material) { m_Material.SetInstanceID(material); }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }

private:
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    PPtr<Material> m_Material;
    BitField m_IgnoreLayers;
};
