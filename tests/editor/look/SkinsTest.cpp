// The skin table and live palette, accents, the glass field and the interface fonts.
#include "editor/look/ComponentProperties.h"
#include "editor/look/GlassField.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace kestrovan
{
namespace
{
struct SkinCase
{
    int skin;
    const char* name;
    // Expected ARGB values per skin; glow3 is looked up in the skin table, and the others in the
    // live palette.
    juce::uint32 background, surface, text, inactive, accent, knobLight, spare4, glow3, selection;
};

// Makes gtest print the skin's name instead of the struct's raw bytes.
void PrintTo (const SkinCase& c, std::ostream* os)
{
    *os << c.name;
}

class SkinPaletteTest : public ::testing::TestWithParam<SkinCase>
{
protected:
    // Applying a skin changes process-wide state, so skin 0 is put back after each case.
    void TearDown() override { applySkin (0); }
};

TEST_P (SkinPaletteTest, ApplyingTheSkinFillsThePalette)
{
    const auto& c = GetParam();
    applySkin (c.skin);

    EXPECT_EQ (getSkinIndex(), c.skin);
    EXPECT_EQ (getSkinName (c.skin), c.name);
    EXPECT_EQ (palette::colour (palette::background).getARGB(), c.background);
    EXPECT_EQ (palette::colour (palette::surface).getARGB(), c.surface);
    EXPECT_EQ (palette::colour (palette::text).getARGB(), c.text);
    EXPECT_EQ (palette::colour (palette::inactive).getARGB(), c.inactive);
    EXPECT_EQ (palette::colour (palette::accent).getARGB(), c.accent);
    EXPECT_EQ (palette::colour (palette::knobLight).getARGB(), c.knobLight);
    EXPECT_EQ (palette::colour (palette::spare4).getARGB(), c.spare4);
    // glow3 is read from the table by skin index, not from the live palette.
    EXPECT_EQ (getSkinColour (c.skin, palette::glow3).getARGB(), c.glow3);
    EXPECT_EQ (palette::selection().getARGB(), c.selection);

    // The loop checks that every palette column, not only the ones named above, was copied from
    // the table row.
    for (int column = 0; column < palette::numColours; ++column)
        EXPECT_EQ (palette::colour (column), getSkinColour (c.skin, column)) << column;
}

// The name generator labels the cases skin0 to skin3.
INSTANTIATE_TEST_SUITE_P (
    FourSkins, SkinPaletteTest,
    ::testing::Values (
        SkinCase { 0, "Alto - Graphite", 0xFF0E1116, 0xFF1C212C, 0xFFE8ECF2, 0xFF6E7886, 0xFF6FD6E8, 0xFF2C323E, 0xFF090B16, 0xFF35566E, 0xFF8BA1E8 },
        SkinCase { 1, "Tenor - Amber", 0xFF0B0805, 0xFF221A12, 0xFFFBF3E8, 0xFF8A7B67, 0xFFFFB46A, 0xFF3A3026, 0xFF0C0906, 0xFFB8743A, 0xFF81CCA7 },
        SkinCase { 2, "Bass - Liquid", 0xFF16083F, 0xFF141A4C, 0xFFF2F4FF, 0xFF7A86C4, 0xFF37A6FF, 0xFF2C3070, 0xFF090820, 0xFF35E8FF, 0xFF9A75FF },
        SkinCase { 3, "Soprano - Pearl", 0xFFDFE6F8, 0xFFF3F4FB, 0xFF20264A, 0xFF8C93B6, 0xFF3A8DF0, 0xFFFFFFFF, 0xFF171A30, 0xFFFFC8E0, 0xFF7876F0 }),
    [] (const auto& info) { return "skin" + std::to_string (info.param.skin); });

TEST (Skins, EveryApplyMovesTheGenerationEvenForTheSameSkin)
{
    const auto start = getSkinGeneration();
    applySkin (2);
    applySkin (2);
    // The generation counts calls, not changes: applying skin 2 twice still moves it by 2.
    EXPECT_EQ (getSkinGeneration(), start + 2);
    applySkin (0);
}

TEST (Skins, AccentComesFromTheNearestAncestorThatHasOne)
{
    juce::Component card, row, control;
    card.addAndMakeVisible (row);
    row.addAndMakeVisible (control);

    // With no accent set anywhere, and also for a null component, the fallback colour comes back.
    EXPECT_EQ (getAccent (&control, juce::Colours::green), juce::Colours::green);
    EXPECT_EQ (getAccent (nullptr, juce::Colours::green), juce::Colours::green);

    setAccent (card, juce::Colour (0xffff5ab8));
    // An accent set on the card reaches the control through the row.
    EXPECT_EQ (getAccent (&control, juce::Colours::green), juce::Colour (0xffff5ab8));

    setAccent (control, juce::Colour (0x80123456));
    // The control's own accent wins over the card's, and its 0x80 alpha is kept.
    EXPECT_EQ (getAccent (&control, juce::Colours::green), juce::Colour (0x80123456));
    // Setting the control's accent does not affect its parent, which still finds the card's
    // accent.
    EXPECT_EQ (getAccent (&row, juce::Colours::green), juce::Colour (0xffff5ab8));
}

TEST (Skins, HighlightedGlassFieldStrengthensSheenAndEdge)
{
    struct Case { int skin; bool highlighted; int fillAlpha; };

    // Sheen 0x18 (skin 0) and 0x66 (skin 3); highlighted x 1.8, rounded, at most 255.
    for (const auto& c : { Case { 0, false, 0x18 }, Case { 0, true, 43 }, Case { 3, false, 0x66 }, Case { 3, true, 184 } })
    {
        applySkin (c.skin);
        // Cleared to transparent, so every alpha read afterwards comes only from the glass field.
        juce::Image image (juce::Image::ARGB, 40, 20, true);
        {
            juce::Graphics g (image);
            // The half-pixel inset puts the outline on pixel centres; the corner radius is 4.
            drawGlassField (g, { 0.5f, 0.5f, 39.0f, 19.0f }, 4.0f, c.highlighted);
        }

        EXPECT_EQ (image.getPixelAt (20, 10).getAlpha(), c.fillAlpha) << c.skin << c.highlighted;
        // Made opaque, the centre pixel must be white within 4, so the sheen is white at varying
        // alpha.
        EXPECT_TRUE (test::nearColour (image.getPixelAt (20, 10).withAlpha ((juce::uint8) 255), juce::Colours::white, 4));

        // The edge runs along the top row at more alpha than the fill alone.
        const auto edge = palette::colour (palette::edgeHighlight).getAlpha();
        // Highlighting raises the edge alpha by 1.5 times, capped at 255.
        const auto expectedEdge = c.highlighted ? juce::jmin (255, juce::roundToInt (edge * 1.5f)) : (int) edge;
        EXPECT_GT (image.getPixelAt (20, 0).getAlpha(), c.fillAlpha) << c.skin << c.highlighted;
        // The wide tolerance allows for antialiasing along the top row where the edge is drawn.
        EXPECT_NEAR (image.getPixelAt (20, 0).getAlpha(), expectedEdge, expectedEdge / 2 + 2);
    }

    applySkin (0);
}

TEST (Fonts, EmbeddedFacesDrawLatinAndCyrillic)
{
    for (const bool semibold : { false, true })
    {
        const auto font = makeInterfaceFont (20.0f, semibold);
        // The font has the exact height that was asked for.
        EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);

        // The second text is UTF-8 bytes, decoded by CharPointer_UTF8 when drawn.
        for (const auto* text : { "Hello", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82" })
        {
            juce::Image image (juce::Image::ARGB, 120, 30, true);
            {
                juce::Graphics g (image);
                g.setColour (juce::Colours::white);
                g.setFont (font);
                g.drawText (juce::String (juce::CharPointer_UTF8 (text)), image.getBounds(), juce::Justification::centred);
            }

            // More than 40 mostly opaque pixels show the glyphs were actually drawn, so a face
            // without these characters would fail here.
            EXPECT_GT (test::countPixels (image, [] (juce::Colour c) { return c.getAlpha() > 128; }), 40)
                << text << (semibold ? " semibold" : " regular");
        }
    }

    const juce::String sample ("Vocal Rider Settings");
    // The same text is wider in semibold, which shows the two calls give two different faces.
    EXPECT_GT (makeInterfaceFont (14.0f, true).getStringWidthFloat (sample),
               makeInterfaceFont (14.0f, false).getStringWidthFloat (sample));
}

TEST (Fonts, FittedFontShrinksInHalfStepsUntilTheTextFits)
{
    const juce::String text ("Adaptive vocal leveling");
    const auto fullWidth = makeInterfaceFont (12.0f, false).getStringWidthFloat (text);

    // When the text already fits, the font stays at the starting 12.
    EXPECT_FLOAT_EQ (makeFittedFont (text, fullWidth + 1.0f, 12.0f, false, 8.0f).getHeight(), 12.0f);

    const auto fitted = makeFittedFont (text, fullWidth * 0.8f, 12.0f, false, 6.0f);
    EXPECT_LT (fitted.getHeight(), 12.0f);
    EXPECT_LE (fitted.getStringWidthFloat (text), fullWidth * 0.8f);
    // Half a step larger no longer fits, so the result is the largest half step that does.
    EXPECT_GT (makeInterfaceFont (fitted.getHeight() + 0.5f, false).getStringWidthFloat (text), fullWidth * 0.8f);
    // The result is a whole number of 0.5 steps below 12.
    EXPECT_FLOAT_EQ (std::fmod (12.0f - fitted.getHeight(), 0.5f), 0.0f);

    // Never fits: stops at the minimum, or up to half a step below it.
    EXPECT_FLOAT_EQ (makeFittedFont (text, 5.0f, 12.0f, true, 8.0f).getHeight(), 8.0f);
    // From 12.2 the steps run 11.7 down to 8.2, which is still above 8, so one more step gives
    // 7.7, less than half a step below the minimum.
    EXPECT_FLOAT_EQ (makeFittedFont (text, 5.0f, 12.2f, true, 8.0f).getHeight(), 7.7f);
}
} // namespace
} // namespace kestrovan
