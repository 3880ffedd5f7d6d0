// Blits through a material: the pass checks and their message, the target
// made active only when asked (or when the active one is multisampled), the
// main texture set for the draw and cleared after it, and the blit material
// missing its shader.
#include <gtest/gtest.h>

#include <algorithm>

#include "CommandBufferTestSupport.h"
#include "Runtime/Graphics/GraphicsBlit.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// These tests run Blit and BlitCopy against a recording device and read three things back: the
// log, the list of device calls and the material's properties. The fixture builds a two-pass
// shader, a material named "Two" on it and a 16 by 16 temporary target, and the tests share them
// through its members. SetTargets turns a recorded call list into a yes or no on whether a target
// was set.
class GraphicsBlitTest : public CommandBufferTest
{
protected:
    GraphicsBlitTest()
    {
        // Two passes make 0 and 1 the valid pass numbers and fix the "npasses=2" that the refusal
        // message must contain.
        ScopedShaderGlobals::SetShaderText(*m_Shader, "Shader \"Test/TwoPasses\" { Properties { _MainTex (\"Base\", "
                                                      "2D) = \"white\" {} } SubShader { Pass { } Pass { } } }");
        m_Material = Material::CreateMaterial(m_Shader, 0);
        m_Material->SetName("Two");
        m_Destination = GetRenderBufferManager()->GetTempBuffer(16, 16, 0, 0, 0, 0, 1);
    }
    ~GraphicsBlitTest() override
    {
        // The target goes back to the manager that lent it, and the material is destroyed before
        // the shader it was created from.
        GetRenderBufferManager()->ReleaseTempBuffer(m_Destination);
        DestroySingleObject(m_Material);
        DestroySingleObject(m_Shader);
    }

    bool SetTargets(const std::vector<std::string>& calls) const
    {
        return std::find(calls.begin(), calls.end(), "SetRenderTargets") != calls.end();
    }

    Shader* m_Shader = ProduceObject<Shader>();
    Material* m_Material = nullptr;
    RenderTexture* m_Destination = nullptr;
};

TEST_F(GraphicsBlitTest, APassOutsideTheMaterialIsRefusedWithItsCount)
{
    struct Case
    {
        int pass;
        bool refused;
    };
    // Pass -1 is accepted like 0 and 1, while 2, equal to the pass count, is refused. The -2 case
    // shows that -1 is a special value and that other negatives are not let through with it.
    for (const Case& c : {Case{-1, false}, Case{0, false}, Case{1, false}, Case{2, true}, Case{-2, true}})
    {
        SCOPED_TRACE(c.pass);
        // The log is emptied for each case so that the count of 0 or 1 belongs to this pass alone.
        m_Log.Clear();
        Blit(nullptr, m_Destination, *m_Material, c.pass, true, -1);
        const std::string message =
            "Invalid pass number (" + std::to_string(c.pass) + ") for Graphics.Blit. Material=Two, npasses=2";
        EXPECT_EQ(c.refused ? 1u : 0u, m_Log.Count(message));
    }
}

TEST_F(GraphicsBlitTest, TheTargetIsMadeActiveOnlyWhenAsked)
{
    // Calls recorded before the first blit are taken out here, so the next list shows only what
    // that blit did.
    TakeCalls();
    Blit(nullptr, m_Destination, *m_Material, 0, false, -1);
    EXPECT_FALSE(SetTargets(TakeCalls())) << "the blit draws into the active target";
    Blit(nullptr, m_Destination, *m_Material, 0, true, -1);
    EXPECT_TRUE(SetTargets(TakeCalls()));
    EXPECT_EQ(m_Destination, RenderTexture::GetActive());
}

TEST_F(GraphicsBlitTest, TheSourceIsTheMainTextureOnlyWhileItDraws)
{
    RenderTexture* source = GetRenderBufferManager()->GetTempBuffer(8, 8, 0, 0, 0, 0, 1);
    static const int s_MainTex = GetPropertyNameIndex("_MainTex");
    Blit(source, m_Destination, *m_Material, -1, true, -1);
    // The property is read after the blit has returned: the material must no longer refer to the
    // source, which is released on the next line.
    EXPECT_EQ(nullptr, m_Material->GetTexture(s_MainTex));
    GetRenderBufferManager()->ReleaseTempBuffer(source);
}

TEST_F(GraphicsBlitTest, WithoutTheCopyShaderACopyLogsThatBlitCannotBeUsed)
{
    // The test program loads no "Hidden/BlitCopy".
    EXPECT_EQ(nullptr, GetBlitMaterial());
    BlitCopy(nullptr, m_Destination);
    // GetBlitMaterial was called once directly and once more through the copy, which makes two
    // messages. A failed lookup therefore does not silence the next one.
    EXPECT_EQ(2u, m_Log.Count("Unable to use Blit. Shader is not yet initialized!")) << "each time it is tried";
}
}  // namespace
