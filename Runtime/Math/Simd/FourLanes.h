// The two four-lane float types the kernels are written against: SSE2
// registers where the target has them, and plain arrays everywhere. Both
// offer the same operations, so one kernel template serves either, and the
// tests run every kernel through both. Loads and stores take any 4-byte
// aligned address.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define MOXEL_HAS_SSE2_LANES 1
#endif

namespace Simd
{
struct ScalarLanes
{
    struct Vec
    {
        float v[4];
    };
    static constexpr const char* kName = "scalar";

    static Vec Load4(const float* p)
    {
        Vec r;
        std::memcpy(r.v, p, sizeof(r.v));
        return r;
    }
    static Vec Splat(float x) { return Vec{{x, x, x, x}}; }
    template <int Lane> static Vec Broadcast(const Vec& a) { return Splat(a.v[Lane]); }
    static Vec Add(const Vec& a, const Vec& b)
    {
        return Vec{{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
    }
    static Vec Mul(const Vec& a, const Vec& b)
    {
        return Vec{{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}};
    }
    static void Store4(float* p, const Vec& a) { std::memcpy(p, a.v, sizeof(a.v)); }
    static void Store3(float* p, const Vec& a) { std::memcpy(p, a.v, 3 * sizeof(float)); }
    static float Lane3(const Vec& a) { return a.v[3]; }
    // x, y, z of a with w.
    static Vec WithW(const Vec& a, float w) { return Vec{{a.v[0], a.v[1], a.v[2], w}}; }
    // The four columns become the four rows.
    static void Transpose(Vec& c0, Vec& c1, Vec& c2, Vec& c3)
    {
        for (int i = 0; i < 4; ++i)
        {
            for (int j = i + 1; j < 4; ++j)
            {
                Vec* rows[4] = {&c0, &c1, &c2, &c3};
                const float t = rows[i]->v[j];
                rows[i]->v[j] = rows[j]->v[i];
                rows[j]->v[i] = t;
            }
        }
    }
    // Lane-wise (a < 0) for any lane.
    static bool AnyNegative(const Vec& a) { return a.v[0] < 0.0f || a.v[1] < 0.0f || a.v[2] < 0.0f || a.v[3] < 0.0f; }
    static Vec Abs(const Vec& a)
    {
        return Vec{{a.v[0] < 0.0f ? -a.v[0] : a.v[0], a.v[1] < 0.0f ? -a.v[1] : a.v[1],
                    a.v[2] < 0.0f ? -a.v[2] : a.v[2], a.v[3] < 0.0f ? -a.v[3] : a.v[3]}};
    }
};

#if defined(MOXEL_HAS_SSE2_LANES)
struct Sse2Lanes
{
    using Vec = __m128;
    static constexpr const char* kName = "sse2";

    static Vec Load4(const float* p) { return _mm_loadu_ps(p); }
    static Vec Splat(float x) { return _mm_set1_ps(x); }
    template <int Lane> static Vec Broadcast(const Vec& a)
    {
        return _mm_shuffle_ps(a, a, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
    }
    static Vec Add(const Vec& a, const Vec& b) { return _mm_add_ps(a, b); }
    static Vec Mul(const Vec& a, const Vec& b) { return _mm_mul_ps(a, b); }
    static void Store4(float* p, const Vec& a) { _mm_storeu_ps(p, a); }
    static void Store3(float* p, const Vec& a)
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(p), a);
        _mm_store_ss(p + 2, _mm_movehl_ps(a, a));
    }
    static float Lane3(const Vec& a) { return _mm_cvtss_f32(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 3, 3))); }
    static Vec WithW(const Vec& a, float w)
    {
        // (z, w) beside (x, y) of a.
        const Vec zw = _mm_unpacklo_ps(_mm_movehl_ps(a, a), _mm_set_ss(w));
        return _mm_movelh_ps(a, zw);
    }
    static void Transpose(Vec& c0, Vec& c1, Vec& c2, Vec& c3) { _MM_TRANSPOSE4_PS(c0, c1, c2, c3); }
    static bool AnyNegative(const Vec& a) { return _mm_movemask_ps(_mm_cmplt_ps(a, _mm_setzero_ps())) != 0; }
    static Vec Abs(const Vec& a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
};
#endif

// x * c0 + y * c1 + z * c2 (+ c3 for a point).
template <class L>
inline typename L::Vec TransformDirection(const typename L::Vec* columns, const typename L::Vec& x,
                                          const typename L::Vec& y, const typename L::Vec& z)
{
    return L::Add(L::Add(L::Mul(columns[0], x), L::Mul(columns[1], y)), L::Mul(columns[2], z));
}

template <class L>
inline typename L::Vec TransformPoint(const typename L::Vec* columns, const typename L::Vec& x,
                                      const typename L::Vec& y, const typename L::Vec& z)
{
    return L::Add(TransformDirection<L>(columns, x, y, z), columns[3]);
}

template <class L> inline void LoadColumns(const float* matrix, typename L::Vec* columns)
{
    for (int c = 0; c < 4; ++c)
        columns[c] = L::Load4(matrix + 4 * c);
}
}  // namespace Simd
