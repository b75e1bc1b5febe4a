/*
 * write ignores its channels and sample count and returns at once.
 */
#include "engine/Recorder.h"

namespace kestrovan
{
void Recorder::write (const float* const*, int) noexcept
{
}
} // namespace kestrovan
