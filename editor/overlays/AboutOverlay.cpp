#include "editor/overlays/AboutOverlay.h"

namespace kestrovan
{
AboutOverlay::AboutOverlay()
{
    setWantsKeyboardFocus (true);
}

void AboutOverlay::show() {}
} // namespace kestrovan
