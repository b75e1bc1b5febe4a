/*
 * Draws a rack card and turns pointer input into requests to its owner. A press in the header that
 * moves more than dragThreshold pixels becomes a drag, reported through onDrag and onDragEnd. A
 * click on a collapsed card, or a double click on an open header, calls onToggle. The card never
 * changes its own collapsed state from input: the owner calls setCollapsed, which swaps the icon,
 * hides the content and repaints. A collapsed card centres its button and grip and writes its
 * title upwards, and only an open card asks layoutContent to place its controls.
 */
#include "editor/modules/ModuleCard.h"

#include "editor/look/GlassField.h"
#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"
#include "editor/text/UpperCase.h"

#include <cmath>

namespace kestrovan
{
namespace
{
// Pixels of the card's own drawing.
constexpr float cornerRadius = 16.0f;
constexpr int buttonSize = 22;
constexpr int buttonTop = 7;
// With buttonSize 22 this leaves 7 px to the right edge, the same as buttonTop.
constexpr int buttonRightInset = 29;
constexpr float gripDot = 2.4f;
constexpr float gripSpacing = 4.5f;
constexpr float collapsedTextBottom = 32.0f; // the upward title begins this far above the bottom
} // namespace

ModuleCard::ModuleCard (const juce::String& cardId, const juce::String& cardTitle, juce::Colour cardAccent,
                        int width)
    : id (cardId),
      title (cardTitle),
      accent (cardAccent),
      preferredWidth (width),
      collapseButton (IconButton::Icon::moduleOpen, "Collapse or open this module", true)
{
    setTitle (title);

    // The card takes no keyboard focus, and a click on it must not pass the focus on to the first
    // control inside (the framework's default), which would put the focus ring on the collapse
    // button and let the next Return or Space toggle the card.
    setMouseClickGrabsKeyboardFocus (false);
    content.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (content);
    addAndMakeVisible (collapseButton);

    collapseButton.onClick = [this] {
        if (onToggle)
            onToggle();
    };
}

void ModuleCard::setCollapsed (bool shouldBeCollapsed)
{
    collapsed = shouldBeCollapsed;
    content.setVisible (! collapsed);
    collapseButton.setIcon (collapsed ? IconButton::Icon::moduleCollapsed : IconButton::Icon::moduleOpen);
    repaint();
}

void ModuleCard::setBadge (const juce::String& text)
{
    if (text == badge)
        return;

    badge = text;
    repaint();
}

void ModuleCard::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The field is inset half a pixel on each side and never gets a negative size, even for a card
    // of zero width.
    const auto innerW = std::max (0.0f, w - 1.0f);
    const auto innerH = std::max (0.0f, h - 1.0f);

    drawGlassField (g, { 0.5f, 0.5f, innerW, innerH }, cornerRadius, dragging);

    float gx = 8.0f, gy = 12.0f;

    if (collapsed)
    {
        // Example: a 44 px strip has innerW 43, so the grip starts at x 18 and its dots span 18 to
        // 24.9, around the strip's centre at 22.
        gx = innerW * 0.5f + 0.5f - 4.0f;
        gy = innerH + 0.5f - 22.0f;
    }

    g.setColour (palette::colour (palette::textDim).withAlpha ((juce::uint8) (hover || dragging ? 255 : 128)));

    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            g.fillEllipse (gx + gripSpacing * (float) i, gy + gripSpacing * (float) j, gripDot, gripDot);

    // An open card's title is drawn by its body's section.
    if (collapsed)
        paintCollapsedText (g, innerW, innerH);
}

void ModuleCard::paintCollapsedText (juce::Graphics& g, float innerW, float innerH)
{
    juce::Graphics::ScopedSaveState state (g);
    // This turns a quarter turn anticlockwise about a point at the strip's centre,
    // collapsedTextBottom above the bottom, so the text's x axis points up and its y axis points
    // right.
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                        .translated (innerW * 0.5f + 0.5f, innerH + 0.5f - collapsedTextBottom));

    // With innerH 300 the box runs from y 268.5 up to 34.5, which keeps it below the collapse
    // button that ends at 29.
    const juce::Rectangle<float> box (0.0f, -9.0f, innerH - 66.0f, 18.0f);

    g.setFont (makeInterfaceFont (11.5f, true).withExtraKerningFactor (0.12f));
    g.setColour (palette::colour (palette::text));
    g.drawText (tr (upperCaseText (title)), box, juce::Justification::centredLeft, true);

    if (badge.isNotEmpty())
    {
        g.setFont (makeInterfaceFont (10.5f, true));
        g.setColour (accent);
        g.drawText (badge, box, juce::Justification::centredRight, true);
    }
}

void ModuleCard::resized()
{
    const int w = getWidth();

    if (collapsed)
        collapseButton.setBounds ((w - buttonSize) / 2, buttonTop, buttonSize, buttonSize);
    else
        collapseButton.setBounds (w - buttonRightInset, buttonTop, buttonSize, buttonSize);

    content.setBounds (getLocalBounds());

    if (! collapsed && layoutContent)
        layoutContent (getLocalBounds());
}

bool ModuleCard::isInHeader (juce::Point<float> position) const
{
    // Every point of a collapsed strip counts as header, so all of it can be pressed, dragged and
    // clicked.
    return collapsed || position.y < (float) headerHeight;
}

void ModuleCard::mouseMove (const juce::MouseEvent& e)
{
    const bool overHeader = isInHeader (e.position);
    setMouseCursor (overHeader ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);

    if (overHeader != hover)
    {
        hover = overHeader;
        repaint();
    }
}

void ModuleCard::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void ModuleCard::mouseDown (const juce::MouseEvent& e)
{
    pressedInHeader = isInHeader (e.position);
    dragging = false;
}

void ModuleCard::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressedInHeader)
        return;

    if (! dragging)
    {
        // A move of 4.4 px rounds to 4 and stays a press; a move of 4.6 px rounds to 5 and starts
        // the drag.
        if (juce::roundToInt (e.position.getDistanceFrom (e.mouseDownPosition)) > dragThreshold)
        {
            dragging = true;
            toFront (false);
            repaint();
        }
    }

    if (dragging && onDrag)
        onDrag ((int) std::nearbyint (e.position.x - e.mouseDownPosition.x)); // halves to even
}

void ModuleCard::mouseUp (const juce::MouseEvent&)
{
    // A finished drag never also counts as a click, so dragging a collapsed card does not open it.
    if (dragging)
    {
        dragging = false;
        repaint();

        if (onDragEnd)
            onDragEnd();
    }
    else if (pressedInHeader && collapsed && onToggle)
    {
        // A click anywhere on a collapsed card opens it.
        onToggle();
    }
}

void ModuleCard::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A collapsed card has already toggled on the first click's mouseUp, so only an open card's
    // header reacts here.
    if (! collapsed && e.position.y < (float) headerHeight && onToggle)
        onToggle();
}
} // namespace kestrovan
