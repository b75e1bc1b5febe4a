#pragma once

namespace kestrovan
{
// A widget that the editor's 33 ms timer ticks on the message thread. tick() reads what the
// widget shows (parameters, atomics, queues), compares it with what it drew last and repaints
// only on a change; it never blocks.
class Animated
{
public:
    virtual ~Animated() = default;
    virtual void tick() = 0;
};
} // namespace kestrovan
