/*
 * Shows the current language's user guide in a card whose size follows the overlay. show fetches
 * the guide, splits off its first line as the title that paint draws, loads the rest into a
 * read-only text editor and then calls present. getCardBounds caps the card and keeps a margin.
 * resized and paint derive the title row and the text area from that card, clamping with jmax so
 * that a tiny overlay gives zero sizes, not negative ones.
 */
#include "editor/overlays/HelpOverlay.h"

#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/text/Translations.h"

namespace kestrovan
{
namespace
{
constexpr int margin = 30;      // between the card and the overlay's edges
constexpr int padding = 24;     // left and right inside the card
constexpr int titleRow = 54;
constexpr int bottomGap = 18;   // below the text view
constexpr int closeSize = 30, closeSlot = 34;
} // namespace

HelpOverlay::HelpOverlay()
{
    // The second argument wraps long lines at words.
    textView.setMultiLine (true, true);
    textView.setReadOnly (true);
    textView.setCaretVisible (false);
    textView.setScrollbarsShown (true);

    // Transparent fill and outlines let the card's surface show through the text view.
    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId })
        textView.setColour (id, juce::Colours::transparentBlack);

    textView.setColour (juce::TextEditor::textColourId, palette::colour (palette::text));
    // Escape also hides the overlay while the text view holds the focus.
    textView.onEscapeKey = [this] { setVisible (false); };
    addAndMakeVisible (textView);

    closeButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (closeButton);
}

HelpOverlay::Guide HelpOverlay::splitGuide (const juce::String& guide)
{
    // Line ends are made "\n" first so the title keeps no trailing "\r": "Guide\r\n\n  Text" gives
    // "Guide" and "Text".
    const auto text = guide.replace ("\r\n", "\n");
    const auto lineEnd = text.indexOfChar ('\n');

    if (lineEnd < 0)
        return { text, {} };

    // trimStart drops the blank lines and indentation between the title and the body.
    return { text.substring (0, lineEnd), text.substring (lineEnd + 1).trimStart() };
}

void HelpOverlay::show()
{
    // Read again on every show, so a change of language appears the next time the guide opens.
    const auto guide = splitGuide (getUserGuideText());

    title = guide.title;
    // The font is set before setText so that the inserted text takes it.
    textView.setFont (makeInterfaceFont (14.5f, false));
    textView.setText (guide.text, false);
    // Caret at 0 puts the view back at the top of the guide.
    textView.setCaretPosition (0);

    present();
}

juce::Rectangle<int> HelpOverlay::getCardBounds() const
{
    // At 1440 x 900 the card is 900 x 760 at (270, 70); at 800 x 600 it is 740 x 540 at (30, 30).
    const int width = juce::jmin (getWidth() - 2 * margin, maxCardWidth);
    const int height = juce::jmin (getHeight() - 2 * margin, maxCardHeight);
    return { (getWidth() - width) / 2, (getHeight() - height) / 2, width, height };
}

void HelpOverlay::resized()
{
    const auto card = getCardBounds();
    const int innerWidth = juce::jmax (0, card.getWidth() - 2 * padding);
    const int rowHeight = juce::jmin (juce::jmax (0, card.getHeight()), titleRow);
    const int slot = juce::jmin (innerWidth, closeSlot);

    // The button is centred in a 34-unit slot at the right end of the inner width: 2 units in from
    // the slot's edge and (54 - 30) / 2 = 12 units down from the card's top.
    closeButton.setBounds (card.getX() + padding + innerWidth - slot + (slot - closeSize) / 2,
                           card.getY() + (rowHeight - closeSize) / 2, closeSize, closeSize);
    // The text view fills the card below the title row, leaving bottomGap units at the bottom.
    textView.setBounds (card.getX() + padding, card.getY() + rowHeight, innerWidth,
                        juce::jmax (0, juce::jmax (0, card.getHeight()) - rowHeight - bottomGap));
}

void HelpOverlay::paint (juce::Graphics& g)
{
    paintCard (g);

    const auto card = getCardBounds();
    g.setColour (palette::colour (palette::text));
    g.setFont (makeInterfaceFont (18.0f, true));
    g.drawText (title,
                juce::Rectangle<int> (card.getX() + padding, card.getY(), juce::jmax (0, card.getWidth() - 2 * padding),
                                      juce::jmin (juce::jmax (0, card.getHeight()), titleRow)),
                juce::Justification::centredLeft, true);
}
} // namespace kestrovan
