#pragma once

#include "DoublePair.h"

namespace kestrovan
{
// Four floats that are added and multiplied lane by lane: one SSE register where the baseline
// instruction set has it, four plain floats elsewhere, with the same results either way.
struct FloatQuad
{
#if KESTROVAN_SSE2
    __m128 v;

    static FloatQuad zero() noexcept { return { _mm_setzero_ps() }; }
    static FloatQuad load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }

    friend FloatQuad operator+ (FloatQuad a, FloatQuad b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend FloatQuad operator* (FloatQuad a, FloatQuad b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }

    void store (float* p) const noexcept { _mm_storeu_ps (p, v); }
#else
    float v[4];

    static FloatQuad zero() noexcept { return { { 0.0f, 0.0f, 0.0f, 0.0f } }; }
    static FloatQuad load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }

    friend FloatQuad operator+ (FloatQuad a, FloatQuad b) noexcept
    {
        return { { a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3] } };
    }

    friend FloatQuad operator* (FloatQuad a, FloatQuad b) noexcept
    {
        return { { a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3] } };
    }

    void store (float* p) const noexcept
    {
        for (int j = 0; j < 4; ++j)
            p[j] = v[j];
    }
#endif

    FloatQuad& operator+= (FloatQuad other) noexcept { return *this = *this + other; }
};
} // namespace kestrovan
