#include "Runtime/GfxDevice/opengles/FixedFunctionCachesGLES.h"

#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
FixedFunctionCachesGLES g_Caches;

// Compares field by field; the first that differs decides.
class KeyOrder
{
public:
    KeyOrder(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) : m_A(a), m_B(b) {}
    KeyOrder& Then(uint32_t FFProgramKeyGLES::*field)
    {
        if (m_Decided == 0 && m_A.*field != m_B.*field)
            m_Decided = m_A.*field < m_B.*field ? -1 : 1;
        return *this;
    }
    KeyOrder& ThenStages()
    {
        const uint32_t count = m_A.texUnitCount < kFFMaxStages ? m_A.texUnitCount : kFFMaxStages;
        for (uint32_t stage = 0; stage < count && m_Decided == 0; ++stage)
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

// No generator yet: every shader build fails.
uint32_t GenerateAndCompileShader(const FFProgramKeyGLES&, bool /*vertex*/) { return 0; }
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
        .Then(&K::flags).ThenStages().Less();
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
    if (program != g_Caches.programs.end())
        return program->second;
    auto vertex = g_Caches.vertexShaders.find(key);
    if (vertex == g_Caches.vertexShaders.end())
        vertex = g_Caches.vertexShaders.emplace(key, GenerateAndCompileShader(key, true)).first;
    auto fragment = g_Caches.fragmentShaders.find(key);
    if (fragment == g_Caches.fragmentShaders.end())
        fragment = g_Caches.fragmentShaders.emplace(key, GenerateAndCompileShader(key, false)).first;
    // Linking the pair into a program comes with the generator.
    FFProgramGLES* built = nullptr;
    g_Caches.programs.emplace(key, built);
    return built;
}

void ClearFixedFunctionCachesGLES()
{
    GLDispatchGLES* dispatch = GetCurrentGLDispatch();
    auto deleteShaders = [dispatch](auto& cache) {
        for (auto& entry : cache)
            if (entry.second != 0 && dispatch != nullptr)
                dispatch->gl.glDeleteShader(entry.second);
        cache.clear();
    };
    deleteShaders(g_Caches.vertexShaders);
    deleteShaders(g_Caches.fragmentShaders);
    g_Caches.programs.clear();
}
