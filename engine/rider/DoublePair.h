#pragma once

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define KESTROVAN_SSE2 1
#else
 #define KESTROVAN_SSE2 0
#endif

namespace kestrovan
{
// Two doubles that are added and multiplied lane by lane: one SSE2 register where the baseline
// instruction set has it, two plain doubles elsewhere, with the same results either way. The
// compiler does not pair up the rider's double-precision sums and chains on its own.
struct DoublePair
{
#if KESTROVAN_SSE2
    __m128d v;

    static DoublePair of (double both) noexcept { return { _mm_set1_pd (both) }; }
    static DoublePair of (double first, double second) noexcept { return { _mm_set_pd (second, first) }; }
    static DoublePair load (const double* p) noexcept { return { _mm_loadu_pd (p) }; }

    // Two consecutive floats, widened.
    static DoublePair widen (const float* p) noexcept
    {
        return { _mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p)))) };
    }

    double first() const noexcept { return _mm_cvtsd_f64 (v); }
    double second() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }

    friend DoublePair operator+ (DoublePair a, DoublePair b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
    friend DoublePair operator- (DoublePair a, DoublePair b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
    friend DoublePair operator* (DoublePair a, DoublePair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
#else
    double a, b;

    static DoublePair of (double both) noexcept { return { both, both }; }
    static DoublePair of (double first, double second) noexcept { return { first, second }; }
    static DoublePair load (const double* p) noexcept { return { p[0], p[1] }; }
    static DoublePair widen (const float* p) noexcept { return { (double) p[0], (double) p[1] }; }

    double first() const noexcept { return a; }
    double second() const noexcept { return b; }

    friend DoublePair operator+ (DoublePair x, DoublePair y) noexcept { return { x.a + y.a, x.b + y.b }; }
    friend DoublePair operator- (DoublePair x, DoublePair y) noexcept { return { x.a - y.a, x.b - y.b }; }
    friend DoublePair operator* (DoublePair x, DoublePair y) noexcept { return { x.a * y.a, x.b * y.b }; }
#endif

    DoublePair& operator+= (DoublePair other) noexcept { return *this = *this + other; }

    // The sum of both lanes.
    double sum() const noexcept { return first() + second(); }
};
} // namespace kestrovan
