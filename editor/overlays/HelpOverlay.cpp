#include "editor/overlays/HelpOverlay.h"

namespace kestrovan
{
HelpOverlay::HelpOverlay()
{
    setWantsKeyboardFocus (true);
}

void HelpOverlay::show() {}
} // namespace kestrovan
