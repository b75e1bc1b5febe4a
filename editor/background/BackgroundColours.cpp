/*
 * Copies the current palette colours and the current skin's three glow colours into one
 * BackgroundColours value.
 */
#include "editor/background/BackgroundColours.h"

#include "editor/look/Skins.h"

namespace kestrovan
{
BackgroundColours BackgroundColours::ofCurrentSkin()
{
    const auto skin = getSkinIndex();

    // The braced values fill the fields in declaration order, so this list must keep the struct's
    // field order; glow takes glow1, glow2, then glow3.
    return { palette::colour (palette::background),
             palette::colour (palette::background2),
             palette::colour (palette::glassTint),
             palette::colour (palette::edgeHighlight),
             palette::colour (palette::sheen),
             palette::colour (palette::shadow),
             { getSkinColour (skin, palette::glow1), getSkinColour (skin, palette::glow2),
               getSkinColour (skin, palette::glow3) } };
}
} // namespace kestrovan
