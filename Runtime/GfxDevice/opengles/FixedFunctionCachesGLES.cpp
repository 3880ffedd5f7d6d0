/*
 * Finds or builds the program for a fixed-function key, going through three maps held in one
 * global: whole programs first, then the vertex and fragment shaders they are linked from. The
 * three orderings decide which keys count as equal, and they must cover every key field that the
 * matching generator reads. The GLSL version and the uniform-block choice are not part of a key,
 * so the entries hold only for the context they were compiled in.
 */
#include "Runtime/GfxDevice/opengles/FixedFunctionCachesGLES.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/FFProgramGLES.h"
#include "Runtime/GfxDevice/opengles/FFShaderGeneratorGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
FixedFunctionCachesGLES g_Caches;

// Compares field by field; the first that differs decides.
class KeyOrder
{
public:
    KeyOrder(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) : m_A(a), m_B(b) {}
    template <class Field>
    KeyOrder& Then(Field FFProgramKeyGLES::*field)
    {
        // Once decided, later fields are ignored, so a chain of calls gives a lexicographic order,
        // the strict and consistent kind that std::map needs.
        if (m_Decided == 0 && m_A.*field != m_B.*field)
            m_Decided = m_A.*field < m_B.*field ? -1 : 1;
        return *this;
    }
    KeyOrder& ThenStages()
    {
        // Has to come after Then(&K::texUnitCount): differing counts have then already decided the
        // order, and the count of m_A serves for both keys. Stages past the count are left out, so
        // leftover words in them do not split the cache.
        const int count = m_A.texUnitCount < kFFKeyStages ? m_A.texUnitCount : kFFKeyStages;
        for (int stage = 0; stage < count && m_Decided == 0; ++stage)
        {
            if (m_A.colorCombiners[stage] != m_B.colorCombiners[stage])
                m_Decided = m_A.colorCombiners[stage] < m_B.colorCombiners[stage] ? -1 : 1;
            else if (m_A.alphaCombiners[stage] != m_B.alphaCombiners[stage])
                m_Decided = m_A.alphaCombiners[stage] < m_B.alphaCombiners[stage] ? -1 : 1;
        }
        return *this;
    }
    bool Less() const { return m_Decided < 0; }

private:
    const FFProgramKeyGLES& m_A;
    const FFProgramKeyGLES& m_B;
    int m_Decided = 0;
};

// 0 when the text does not compile (the check has logged why).
uint32_t GenerateAndCompileShader(const FFProgramKeyGLES& key, bool vertex)
{
    GLDispatchGLES* api = GetCurrentGLDispatch();
    if (api == nullptr)
        return 0;
    const int version = api->GetCaps().gles.glslVersion;
    const std::string text = vertex ? GenerateVertexProgram(key, version) : GenerateFragmentProgram(key, version);
    uint32_t shader = api->CompileShader(vertex ? kGLShaderVertex : kGLShaderFragment, text.c_str());
    return api->CheckShader(shader) ? shader : 0;
}
}  // namespace

bool FFProgramKeyLessPrograms::operator()(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) const
{
    using K = FFProgramKeyGLES;
    return KeyOrder(a, b)
        .Then(&K::lightTypes).Then(&K::cubeMask).Then(&K::texUnitCount).Then(&K::lightCount).Then(&K::fogMode)
        .Then(&K::alphaTestFunc).Then(&K::flags).ThenStages().Less();
}

bool FFProgramKeyLessVertex::operator()(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) const
{
    using K = FFProgramKeyGLES;
    return KeyOrder(a, b)
        .Then(&K::lightTypes).Then(&K::cubeMask).Then(&K::texUnitCount).Then(&K::lightCount).Then(&K::fogMode)
        .Then(&K::flags).Less();
}

bool FFProgramKeyLessFragment::operator()(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) const
{
    using K = FFProgramKeyGLES;
    return KeyOrder(a, b).Then(&K::cubeMask).Then(&K::texUnitCount).Then(&K::fogMode).Then(&K::alphaTestFunc)
        .ThenStages().Less();
}

FixedFunctionCachesGLES& GetFixedFunctionCachesGLES() { return g_Caches; }

FFProgramGLES* FindOrBuildFFProgram(const FFProgramKeyGLES& key)
{
    auto program = g_Caches.programs.find(key);
    // A null entry counts as found: a key with a shader that failed is stored that way and
    // answered without a new attempt.
    if (program != g_Caches.programs.end())
        return program->second;
    auto vertex = g_Caches.vertexShaders.find(key);
    if (vertex == g_Caches.vertexShaders.end())
        vertex = g_Caches.vertexShaders.emplace(key, GenerateAndCompileShader(key, true)).first;
    auto fragment = g_Caches.fragmentShaders.find(key);
    if (fragment == g_Caches.fragmentShaders.end())
        fragment = g_Caches.fragmentShaders.emplace(key, GenerateAndCompileShader(key, false)).first;
    if (GetCurrentGLDispatch() == nullptr)
        return nullptr;
    FFProgramGLES* built = nullptr;
    if (vertex->second != 0 && fragment->second != 0)
        built = CreateFFProgram(vertex->second, fragment->second);
    g_Caches.programs.emplace(key, built);
    return built;
}

void ClearFixedFunctionCachesGLES()
{
    GLDispatchGLES* dispatch = GetCurrentGLDispatch();
    auto deleteShaders = [dispatch](auto& cache) {
        // Without a dispatch object the names are dropped with no GL call.
        for (auto& entry : cache)
            if (entry.second != 0 && dispatch != nullptr)
                dispatch->gl.glDeleteShader(entry.second);
        cache.clear();
    };
    // Programs go before shaders, because GL keeps a deleted shader alive while it is attached to
    // a program. Pointers obtained from FindOrBuildFFProgram must not be used after this.
    for (auto& entry : g_Caches.programs)
        DestroyFFProgram(entry.second);
    g_Caches.programs.clear();
    deleteShaders(g_Caches.vertexShaders);
    deleteShaders(g_Caches.fragmentShaders);
}
