/*
 * Draws the editor's standard controls from the palette. The constructor applies the shared
 * settings' skin and language, then sets the colour ids from the palette as it then stands. Each
 * drawing method reads a widget's hints from the component properties: its accent from the nearest
 * ancestor that has one, and the flat, switch and bipolar flags. Buttons, plain toggles and combo
 * boxes share the glass field background. Tooltips are sized and drawn through the same
 * TooltipText layout, with the same 16 px of side padding, so the box matches the lines drawn into
 * it.
 */
#include "editor/look/CustomLookAndFeel.h"

#include "editor/look/ComponentProperties.h"
#include "editor/look/GlassField.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/look/TooltipText.h"
#include "editor/text/Translations.h"

namespace kestrovan
{
namespace
{
// A short name for palette colours by index.
juce::Colour pc (int index)
{
    return palette::colour (index);
}

// "Colour at alpha A": the alpha byte replaced, not multiplied.
juce::Colour atAlpha (juce::Colour colour, int alpha)
{
    return colour.withAlpha ((juce::uint8) alpha);
}

juce::Colour accentOf (const juce::Component& component)
{
    return getAccent (&component, pc (palette::accent));
}

// Curved joins with rounded caps; used for the chevron and the knob arcs.
juce::PathStrokeType roundStroke (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

CustomLookAndFeel::CustomLookAndFeel()
    : settings (UiSettings::getShared())
{
    // applyColours runs after applySkin, so every colour id below takes the palette as it is after
    // the skin is applied.
    applySkin (settings->getSkin());
    setCurrentLanguage (settings->getLanguage());
    applyColours();
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

void CustomLookAndFeel::applyColours()
{
    // One selection colour is used at two alphas: 0x73 for menu highlights and 0x80 for text
    // selection.
    const auto selection = palette::selection();

    setColour (juce::ResizableWindow::backgroundColourId, pc (palette::background));
    setColour (juce::PopupMenu::backgroundColourId, pc (palette::surface));
    setColour (juce::PopupMenu::textColourId, pc (palette::text));
    setColour (juce::PopupMenu::headerTextColourId, pc (palette::textDim));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, atAlpha (selection, 0x73));
    setColour (juce::PopupMenu::highlightedTextColourId, pc (palette::text));
    setColour (juce::ComboBox::textColourId, pc (palette::text));
    setColour (juce::ComboBox::arrowColourId, pc (palette::textDim));
    setColour (juce::Label::textColourId, pc (palette::text));
    setColour (juce::TextEditor::backgroundColourId, pc (palette::surface));
    setColour (juce::TextEditor::textColourId, pc (palette::text));
    setColour (juce::TextEditor::outlineColourId, pc (palette::outline));
    setColour (juce::TextEditor::focusedOutlineColourId, pc (palette::accent));
    setColour (juce::TextEditor::highlightColourId, atAlpha (selection, 0x80));
    setColour (juce::CaretComponent::caretColourId, pc (palette::accent));
    setColour (juce::AlertWindow::backgroundColourId, pc (palette::surface));
    setColour (juce::AlertWindow::textColourId, pc (palette::text));
    setColour (juce::AlertWindow::outlineColourId, pc (palette::outline));
    setColour (juce::TextButton::buttonColourId, pc (palette::surface));
    setColour (juce::TextButton::textColourOffId, pc (palette::text));
    setColour (juce::TooltipWindow::backgroundColourId, pc (palette::surface));
    setColour (juce::TooltipWindow::textColourId, pc (palette::text));
    setColour (juce::Slider::textBoxTextColourId, pc (palette::text));
    setColour (juce::ScrollBar::thumbColourId, pc (palette::inactive));
}

void CustomLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width,
                                       int height, bool isScrollbarVertical, int thumbStartPosition,
                                       int thumbSize, bool isMouseOver, bool)
{
    // The thumb is inset 1.5 px on every side, so it is 3 px smaller than its track. A track under
    // 3 px clamps it to zero size.
    const auto thumb = isScrollbarVertical
        ? juce::Rectangle<float> ((float) x + 1.5f, (float) thumbStartPosition + 1.5f,
                                  juce::jmax (0.0f, (float) width - 3.0f), juce::jmax (0.0f, (float) thumbSize - 3.0f))
        : juce::Rectangle<float> ((float) thumbStartPosition + 1.5f, (float) y + 1.5f,
                                  juce::jmax (0.0f, (float) thumbSize - 3.0f), juce::jmax (0.0f, (float) height - 3.0f));

    // The same inactive colour is used at alpha 204 under the mouse and 115 otherwise.
    g.setColour (atAlpha (pc (palette::inactive), isMouseOver ? 204 : 115));
    g.fillRoundedRectangle (thumb, 3.0f);
}

int CustomLookAndFeel::getDefaultScrollbarWidth()
{
    return 8;
}

void CustomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A flat button draws no background; its text is still drawn by drawButtonText.
    if (hasFlag (button, property::flat))
        return;

    const auto h = (float) button.getHeight();
    const juce::Rectangle<float> area (0.5f, 0.5f, juce::jmax (0.0f, (float) button.getWidth() - 1.0f),
                                       juce::jmax (0.0f, h - 1.0f));
    // The corner radius is 30% of the height, up to 10: a 24 px button gets 6.9 and a 40 px button
    // gets 10. The field is highlighted while the button is hovered or held.
    drawGlassField (g, area, juce::jmin (0.3f * (h - 1.0f), 10.0f),
                    shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown);
}

juce::Font CustomLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The font is 55% of the button height, capped at 15: a 20 px button gets 11.
    return makeInterfaceFont (juce::jmin (0.55f * (float) buttonHeight, 15.0f), true);
}

void CustomLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A disabled button always uses the inactive colour, whatever its textColourOffId.
    g.setColour (button.isEnabled() ? button.findColour (juce::TextButton::textColourOffId)
                                    : pc (palette::inactive));
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

void CustomLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                          bool shouldDrawButtonAsHighlighted, bool)
{
    const auto accent = accentOf (button);
    // Both kinds of toggle draw into a box 2 px smaller than the button, offset by 1 px.
    const auto w = (float) juce::jmax (0, button.getWidth() - 2);
    const auto h = (float) juce::jmax (0, button.getHeight() - 2);

    if (hasFlag (button, property::switchStyle))
        drawSwitch (g, button, accent, w, h);
    else
        drawStandardToggle (g, button, accent, w, h, shouldDrawButtonAsHighlighted);

    // The focus ring surrounds the full box with a pill radius of half its height.
    if (button.hasKeyboardFocus (false))
    {
        g.setColour (atAlpha (accent, 0x80));
        g.drawRoundedRectangle ({ 0.5f, 0.5f, w + 1.0f, h + 1.0f }, h / 2.0f, 1.0f);
    }
}

void CustomLookAndFeel::drawSwitch (juce::Graphics& g, juce::ToggleButton& button, juce::Colour accent,
                                    float w, float h)
{
    // A sliding switch carries no caption: its label sits beside it.
    const auto on = button.getToggleState();
    // The track is at most 18 px tall and centred vertically. For h 24, t is 18 and the track
    // starts at y 1 + 3 = 4.
    const auto t = juce::jmin (18.0f, h);
    const juce::Rectangle<float> track (1.0f, 1.0f + (h - t) / 2.0f, w, t);

    g.setColour (on ? atAlpha (accent, 0xa6) : pc (palette::sheen));
    g.fillRoundedRectangle (track, t / 2.0f);
    g.setColour (pc (palette::edgeHighlight));
    g.drawRoundedRectangle (track, t / 2.0f, 1.0f);

    const auto knob = t - 4.0f;
    // The knob is t - 4 across, 2 px inside the track. Off, it sits at x 3; on, it sits 2 px from
    // the right end. For w 40 and t 18 the knob is 14 px and its on x is 1 + 40 - 14 - 2 = 25.
    const auto knobX = on ? 1.0f + w - knob - 2.0f : 3.0f;
    g.setColour (on ? palette::white : pc (palette::textDim));
    g.fillEllipse (knobX, track.getY() + 2.0f, knob, knob);
}

void CustomLookAndFeel::drawStandardToggle (juce::Graphics& g, juce::ToggleButton& button, juce::Colour accent,
                                            float w, float h, bool highlighted)
{
    const auto on = button.getToggleState();
    const auto r = h / 2.0f;
    // The lamp is 42% of the height, at most 7 px: a 20 px toggle gets 7, not 8.4.
    const auto lamp = juce::jmin (0.42f * h, 7.0f);
    const juce::Rectangle<float> area (1.0f, 1.0f, w, h);

    if (on)
    {
        g.setColour (atAlpha (accent, 0x29));
        g.fillRoundedRectangle (area, r);
        g.setColour (accent);
        g.drawRoundedRectangle (area, r, 1.0f);
        // The lamp is centred 3 px in from the left rounding and on the box's vertical centre (r +
        // 1 is 1 + h / 2).
        g.fillEllipse (r + 3.0f - lamp / 2.0f, r + 1.0f - lamp / 2.0f, lamp, lamp);
    }
    else
    {
        drawGlassField (g, area, r, highlighted);
    }

    g.setColour (! button.isEnabled() ? pc (palette::inactive)
                                      : pc (on ? palette::text : palette::textDim));

    // When on, the caption shifts right past the lamp. For w 100 and h 20: on, x is 18 and width
    // (102 - 7 - 10) - 4 = 81; off, x is 5 and width 92.
    const auto captionX = on ? lamp + r + 1.0f : 5.0f;
    const auto captionW = juce::jmax (0.0f, on ? juce::jmax (0.0f, w + 2.0f - lamp - r) - 4.0f : w - 8.0f);
    const auto caption = button.getButtonText();

    // The requested height is 62% of the row, capped at 12.
    g.setFont (makeFittedFont (caption, captionW, juce::jmin (0.62f * h, 12.0f), false, 8.0f));
    g.drawText (caption, juce::Rectangle<float> (captionX, 1.0f, captionW, h), juce::Justification::centred, false);
}

void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (pc (palette::surface));
    g.setColour (pc (palette::popupOutline));
    g.drawRect (0, 0, width, height, 1);
}

juce::Font CustomLookAndFeel::getPopupMenuFont()
{
    return makeInterfaceFont (13.0f, false);
}

void CustomLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    const auto accent = accentOf (box);
    const auto w = (float) juce::jmax (0, width - 1);
    const auto h = (float) juce::jmax (0, height - 1);
    const juce::Rectangle<float> area (0.5f, 0.5f, w, h);

    // The glass field is highlighted while the mouse is over the box or any of its children.
    drawGlassField (g, area, 9.0f, box.isMouseOver (true));

    if (box.hasKeyboardFocus (true))
    {
        g.setColour (atAlpha (accent, 0xcc));
        g.drawRoundedRectangle (area, 9.0f, 1.0f);
    }

    // The chevron is 7 px wide and 3.5 px tall, ending 6 px from the right edge and centred
    // vertically.
    const auto c = h / 2.0f + 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath (w - 13.0f, c - 1.5f);
    chevron.lineTo (w - 9.5f, c + 2.0f);
    chevron.lineTo (w - 6.0f, c - 1.5f);

    g.setColour (box.isEnabled() ? atAlpha (accent, 0xe6) : pc (palette::inactive));
    g.strokePath (chevron, roundStroke (1.4f));
}

juce::Font CustomLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return makeInterfaceFont (juce::jmin (0.56f * (float) box.getHeight(), 12.0f), false);
}

void CustomLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label stops 16 px before the right edge, clear of the chevron, which spans w - 13 to w -
    // 6.
    label.setBounds (6, 0, box.getWidth() - 22, box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
}

juce::Font CustomLookAndFeel::getLabelFont (juce::Label& label)
{
    // Label text is 70% of the label height, capped at 13.
    return makeInterfaceFont (juce::jmin (0.7f * (float) label.getHeight(), 13.0f), false);
}

void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float position, float startAngle, float endAngle,
                                          juce::Slider& slider)
{
    const auto accent = accentOf (slider);
    const auto enabled = slider.isEnabled();

    // d is the side of the knob's square: the smaller dimension less 4. A 60 × 80 slider gets 56.
    const auto d = (float) juce::jmin (juce::jmax (0, height - 4), juce::jmax (0, width - 4));
    const auto square = juce::Rectangle<float> ((float) x, (float) y, (float) width, (float) height)
                            .reduced (2.0f)
                            .withSizeKeepingCentre (d, d);
    const auto R = d / 2.0f;
    const auto cx = square.getCentreX();
    const auto cy = square.getCentreY();
    // The arc stroke is 13% of the radius, at least 2 px: R 28 gives 3.64.
    const auto s = juce::jmax (0.13f * R, 2.0f);
    // The arc's radius is inset by half the stroke, so the stroke stays inside the square.
    const auto arcRadius = R - s / 2.0f;
    const auto angle = startAngle + position * (endAngle - startAngle);

    const auto strokeArc = [&] (float from, float to, float thickness)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, from, to, true);
        g.strokePath (arc, roundStroke (thickness));
    };

    g.setColour (pc (palette::outline));
    strokeArc (startAngle, endAngle, s);

    // A bipolar knob measures its value arc from the middle of the sweep, so it grows either way.
    // Other knobs measure it from the start.
    const auto reference = hasFlag (slider, property::bipolar) ? (startAngle + endAngle) / 2.0f : startAngle;

    // No value arc is drawn while the angle is within 0.001 rad of its reference.
    if (std::abs (angle - reference) > 0.001f)
    {
        const auto arcColour = enabled ? accent : pc (palette::inactive);
        const auto from = juce::jmin (angle, reference);
        const auto to = juce::jmax (angle, reference);

        // A faint arc 2.6 times as wide lies under the solid one as a glow.
        g.setColour (atAlpha (arcColour, 0x2e));
        strokeArc (from, to, 2.6f * s);
        g.setColour (arcColour);
        strokeArc (from, to, s);
    }

    // A knob too small for a body keeps only its arcs.
    const auto k = R - 2.1f * s;

    // The body's radius k is R less 2.1 strokes, leaving room for the arcs around it.
    if (k > 0.0f)
    {
        g.setColour (pc (palette::shadow));
        g.fillEllipse (cx - k - 1.0f, cy - k + 0.5f, 2.0f * k + 2.0f, 2.0f * k + 2.0f);

        auto light = pc (palette::knobLight);

        // The body brightens by 0.15 while the slider is pressed.
        if (slider.isMouseButtonDown())
            light = light.brighter (0.15f);

        g.setGradientFill (juce::ColourGradient (light, cx - 0.24f * k, cy - 0.42f * k,
                                                 pc (palette::knobDark), cx + k, cy + k, true));
        g.fillEllipse (cx - k, cy - k, 2.0f * k, 2.0f * k);

        g.setColour (pc (palette::edgeHighlight));
        g.drawEllipse (cx - k + 0.5f, cy - k + 0.5f, 2.0f * k - 1.0f, 2.0f * k - 1.0f, 1.0f);

        g.setColour (atAlpha (palette::white, 0x33));
        g.fillEllipse (juce::Rectangle<float> (0.92f * k, 0.52f * k).withCentre ({ cx - 0.22f * k, cy - 0.42f * k }));

        const auto pointerAt = [&] (float distance)
        {
            // Angle 0 points straight up; y uses minus cos because screen y grows downward.
            return juce::Point<float> (cx + std::sin (angle) * distance, cy - std::cos (angle) * distance);
        };

        g.setColour (enabled ? pc (palette::text) : pc (palette::inactive));
        // The pointer runs from 28% to 86% of the body's radius.
        g.drawLine ({ pointerAt (0.28f * k), pointerAt (0.86f * k) }, juce::jmax (0.07f * R, 1.6f));
    }

    if (slider.hasKeyboardFocus (false))
    {
        g.setColour (atAlpha (accent, 0x99));
        g.drawEllipse (square.reduced (0.5f), 1.0f);
    }
}

juce::Rectangle<int> CustomLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    const auto font = makeInterfaceFont (TooltipText::fontHeight, false);
    const auto textWidth = (int) std::ceil (font.getStringWidthFloat (tipText));
    // The width is the text on one line plus 18 px of padding, capped at maxWidth.
    const auto width = juce::jmin (textWidth + 18, TooltipText::maxWidth);

    // At least the two lines a full-width tooltip always had, and as many more as the words need
    // once they wrap, so that a long tooltip is never cut off.
    const auto minimumLines = juce::jmax (1, (width + 1 + TooltipText::maxWidth - 1) / TooltipText::maxWidth);
    // The wrap width is width - 16, the same as drawTooltip's text area, so the counted lines
    // match the drawn lines.
    auto wrapped = TooltipText::layOut (tipText, (float) (width - 16));
    const auto wrappedLines = TooltipText::countLines (wrapped);
    // The line count never exceeds maxLines; longer text is squeezed by drawTooltip.
    const auto lines = juce::jmin (TooltipText::maxLines, juce::jmax (minimumLines, wrappedLines));
    const auto height = TooltipText::lineHeight * lines + TooltipText::padding;

    // Past the centre of the parent area the tooltip goes left of or above the cursor; otherwise
    // it goes right of or below it.
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - width - 12 : screenPos.x + 24;
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - height - 6 : screenPos.y + 6;

    // Any part that would leave the parent area is pushed back inside it.
    return juce::Rectangle<int> (x, y, width, height).constrainedWithin (parentArea);
}

void CustomLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (pc (palette::surface));
    g.fillRoundedRectangle ({ 0.0f, 0.0f, w, h }, 4.0f);
    g.setColour (pc (palette::popupOutline));
    g.drawRoundedRectangle ({ 0.5f, 0.5f, w - 1.0f, h - 1.0f }, 4.0f, 1.0f);

    // The text area is inset 8 px at the sides and 4 px at the top and bottom.
    const juce::Rectangle<int> textArea (8, 4, juce::jmax (0, width - 16), juce::jmax (0, height - 8));
    const auto font = makeInterfaceFont (TooltipText::fontHeight, false);
    auto lines = TooltipText::layOut (text, (float) textArea.getWidth());
    const auto numLines = TooltipText::countLines (lines);
    // The number of lines the given height holds, using the same padding and line height that
    // getTooltipBounds sized the box with.
    const auto linesThatFit = (height - TooltipText::padding) / TooltipText::lineHeight;

    g.setColour (pc (palette::text));

    if (numLines > juce::jmin (linesThatFit, TooltipText::maxLines))
    {
        // More text than any tooltip holds: squeeze it rather than lose the end.
        g.setFont (font);
        g.drawFittedText (text, textArea, juce::Justification::centredLeft, TooltipText::maxLines);
        return;
    }

    // Centres the block of numLines lines vertically within the text area.
    const auto blockTop = (float) textArea.getY() + ((float) textArea.getHeight() - (float) numLines * font.getHeight()) / 2.0f;
    // A count of -1 moves every glyph. The whole layout shifts by the text area's left and by the
    // block top plus the font's ascent.
    lines.moveRangeOfGlyphs (0, -1, (float) textArea.getX(), blockTop + font.getAscent());
    lines.draw (g);
}
} // namespace kestrovan
