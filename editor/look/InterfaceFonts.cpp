#include "editor/look/InterfaceFonts.h"

#include <KestrovanResources.h>

namespace kestrovan
{
namespace
{
// Built on first use and kept for the process: a font only refers to its typeface.
struct InterfaceTypefaces
{
    InterfaceTypefaces()
    {
#if JUCE_WINDOWS
        const auto installed = juce::Font::findAllTypefaceNames();
        useSegoe = installed.contains ("Segoe UI") && installed.contains ("Segoe UI Semibold");
#endif
        // On Linux a typeface name that no installed font has draws nothing at all, so the
        // fonts are compiled in rather than named.
        regular = juce::Typeface::createSystemTypefaceFor (KestrovanResources::OpenSansRegular_ttf,
                                                           (size_t) KestrovanResources::OpenSansRegular_ttfSize);
        semibold = juce::Typeface::createSystemTypefaceFor (KestrovanResources::OpenSansSemibold_ttf,
                                                            (size_t) KestrovanResources::OpenSansSemibold_ttfSize);
    }

    juce::Typeface::Ptr regular, semibold;
    bool useSegoe = false;
};

const InterfaceTypefaces& getTypefaces()
{
    static const InterfaceTypefaces typefaces;
    return typefaces;
}
} // namespace

juce::Font makeInterfaceFont (float height, bool semibold)
{
    const auto& faces = getTypefaces();

    if (faces.useSegoe)
        return juce::Font (semibold ? "Segoe UI Semibold" : "Segoe UI", "Regular", height);

    const auto& face = semibold ? faces.semibold : faces.regular;

    if (face == nullptr)
        return juce::Font (height);

    return juce::Font (face).withHeight (height);
}

juce::Font makeFittedFont (const juce::String& text, float maxWidth, float height, bool semibold,
                           float minHeight)
{
    auto font = makeInterfaceFont (height, semibold);

    while (height > minHeight)
    {
        juce::GlyphArrangement line;
        line.addLineOfText (font, text, 0.0f, 0.0f);

        if (line.getBoundingBox (0, -1, false).getWidth() <= maxWidth)
            break;

        height -= 0.5f;
        font = makeInterfaceFont (height, semibold);
    }

    return font;
}
} // namespace kestrovan
