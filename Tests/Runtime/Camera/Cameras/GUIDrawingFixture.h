// The GUI layer and screen-image tests' fixture: the effect device counting
// wireframe switches, a camera with a GUI layer on the 200 × 100 screen, a
// fake texture service, fake sheets of the GUI texture shader whose passes
// record the scale-offset vector of "_MainTex" they draw with, and textured
// images placed in viewport units.
#pragma once

#include "EffectDrawingFixture.h"
#include "Runtime/Camera/GUIElementRegistry.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderProperties/TexEnvSource.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Support/FastPropertyName.h"

// A 16 × 16 texture the texture service knows, and one without pixels.
inline constexpr int32_t kFakeTexture = 777001;
inline constexpr int32_t kEmptyTexture = 777002;
inline constexpr int kFakeTextureSize = 16;
// A texture of 100 × 60 data pixels (a size a test may change) the device
// holds in a 128 × 64 allocation, without support for its own size.
inline constexpr int32_t kAllocatedTexture = 777003;
inline int g_AllocatedTextureWidth = 100;

// What the passes of the GUI texture shader drew with, and the device
// textures the fake textures bind.
struct GUISheetPasses
{
    static GUISheetPasses& Get()
    {
        static GUISheetPasses s_Passes;
        return s_Passes;
    }
    std::vector<const Shadrix::PropertySheet*> sheets;
    std::vector<Vector4f> scaleOffsets;
    int passCount = 1;
    TexEnvSource textures[3];
};

// The effect device counting wireframe switches.
class GUIDevice : public EffectDevice
{
public:
    void SetWireframe(bool wireframe) override
    {
        ++wireframeSwitches;
        EffectDevice::SetWireframe(wireframe);
    }
    int wireframeSwitches = 0;
};

class GUIDrawingTest : public EffectDrawingTest
{
protected:
    void SetUp() override
    {
        EffectDrawingTest::SetUp();
        m_GUIDevice = LabelNewObject<GUIDevice>(kMemGfxDeviceId);
        SetGfxDevice(m_GUIDevice);
        CameraServices services = GetCameraServices();
        g_AllocatedTextureWidth = 100;
        services.textureShape = [](int32_t id, TextureShape& shape) {
            if (id == kAllocatedTexture)
            {
                shape.dataWidth = g_AllocatedTextureWidth;
                shape.dataHeight = 60;
                shape.deviceWidth = 128;
                shape.deviceHeight = 64;
                shape.scalesToAllocation = true;
                return true;
            }
            if (id != kFakeTexture && id != kEmptyTexture)
                return false;
            shape.dataWidth = id == kFakeTexture ? kFakeTextureSize : 0;
            shape.dataHeight = shape.dataWidth;
            return true;
        };
        GUISheetPasses& passes = GUISheetPasses::Get();
        passes.sheets.clear();
        passes.scaleOffsets.clear();
        passes.passCount = 1;
        services.createEffectShaderSheet = [](const char*) {
            return LabelNewObject<Shadrix::PropertySheet>(kMemShaderId);
        };
        services.effectShaderPassCount = [](const char*) { return GUISheetPasses::Get().passCount; };
        services.setEffectShaderSheetPass = [](const char* name, int, const Shadrix::PropertySheet& sheet,
                                               ShaderPassContext&) -> const VertexChannelMap* {
            GUISheetPasses::Get().sheets.push_back(&sheet);
            const Shadrix::TexEnvEntry* entry = sheet.FindTexEnvEntry(GetPropertyNameIndex("_MainTex"));
            const Vector4f* scaleOffset = entry != nullptr ? entry->st.Get() : nullptr;
            GUISheetPasses::Get().scaleOffsets.push_back(scaleOffset != nullptr ? *scaleOffset : Vector4f());
            EffectPasses::Get().shaders.push_back(name);
            return &EffectPasses::Get().channels;
        };
        services.setSheetTexture = [](Shadrix::PropertySheet& sheet, int nameID, int32_t texture) {
            if (texture >= kFakeTexture && texture <= kAllocatedTexture)
            {
                TexEnvSource& source = GUISheetPasses::Get().textures[texture - kFakeTexture];
                source.textureID = texture;
                sheet.SetTexture(nameID, &source);
            }
        };
        SetCameraServices(services);
        GetGUIElementRegistry().Clear();
        m_Camera = &MakeCamera("Main");
        m_Layer = static_cast<GUILayer*>(AddComponent(m_Camera->GetGameObject(), GUILayer::kClassID, nullptr));
    }
    void TearDown() override
    {
        EffectDrawingTest::TearDown();
        GetGUIElementRegistry().Clear();
    }

    // A textured image centred at the viewport point, sized by the scale.
    GUITexture& MakeImage(const char* name, const Vector3f& position, const Vector3f& scale, int32_t layer = 0)
    {
        Moxel::GameObject& holder = Make(name);
        holder.QueryTransform()->SetLocalPosition(position);
        holder.QueryTransform()->SetLocalScale(scale);
        holder.SetLayer(layer);
        auto& image = *static_cast<GUITexture*>(AddComponent(holder, GUITexture::kClassID, nullptr));
        image.SetTexture(kFakeTexture);
        return image;
    }
    GUIElement* Hit(float x, float y) { return m_Layer->HitTest(Vector2f(x, y)); }

    GUIDevice* m_GUIDevice = nullptr;
    CullResults m_Results;
    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
};
