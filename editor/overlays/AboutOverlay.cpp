#include "editor/overlays/AboutOverlay.h"

#include "editor/look/InterfaceFonts.h"
#include "editor/look/Skins.h"
#include "editor/overlays/ProductInfo.h"
#include "editor/text/Translations.h"

namespace kestrovan
{
namespace
{
// Everything below is placed from the card's top left corner, in canvas units.
constexpr int textLeft = 32, textWidth = 416;
constexpr int captionWidth = 96;
// linkLeft is textLeft plus captionWidth (32 + 96 = 128), so each link begins where its caption's
// box ends.
constexpr int linkLeft = 128, linkWidth = 320, rowHeight = 26;
// supportRow is websiteRow plus rowHeight (195 + 26 = 221), so the two rows touch.
constexpr int websiteRow = 195, supportRow = 221;
constexpr float linkFontHeight = 13.5f;

void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box, bool withEllipsis = false)
{
    g.drawText (text, box, juce::Justification::centredLeft, withEllipsis);
}
} // namespace

// The links take their targets as they are built: JUCE 7.0.5 copies a URL's empty post data onto
// another with a null memcpy when a URL is assigned (setURL), which the sanitizers report.
AboutOverlay::AboutOverlay()
    : websiteLink (product::getWebDomain(), product::getWebsite()),
      supportLink (product::getSupportEmail(), juce::URL ("mailto:" + product::getSupportEmail()))
{
    for (auto* link : { &websiteLink, &supportLink })
    {
        link->setColour (juce::HyperlinkButton::textColourId, palette::colour (palette::accent));
        addAndMakeVisible (*link);
    }

    // Closing only hides the overlay; a later show presents the same object again.
    closeButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (closeButton);
}

void AboutOverlay::show() { present(); }

juce::Rectangle<int> AboutOverlay::getCardBounds() const
{
    // Centred; on a 1440 x 900 overlay the card sits at (480, 268). An overlay smaller than the
    // card gives a negative offset.
    return { (getWidth() - cardWidth) / 2, (getHeight() - cardHeight) / 2, cardWidth, cardHeight };
}

void AboutOverlay::resized()
{
    const auto card = getCardBounds().getPosition();
    // 434 + 30 = 464 leaves 16 units between the close button and the card's right edge.
    closeButton.setBounds (card.x + 434, card.y + 14, 30, 30);
    websiteLink.setBounds (card.x + linkLeft, card.y + websiteRow, linkWidth, rowHeight);
    supportLink.setBounds (card.x + linkLeft, card.y + supportRow, linkWidth, rowHeight);

    // With false the link keeps its 13.5 unit font instead of being resized to the button's
    // height.
    for (auto* link : { &websiteLink, &supportLink })
        link->setFont (makeInterfaceFont (linkFontHeight, false), false, juce::Justification::centredLeft);
}

void AboutOverlay::paint (juce::Graphics& g)
{
    paintCard (g);

    const auto card = getCardBounds().getPosition();
    // Each row spans the text column; row (94, 22) becomes (x + 32, y + 94, 416, 22), leaving 32
    // units on both sides of the 480-wide card.
    const auto row = [card] (int y, int height) { return juce::Rectangle<int> (card.x + textLeft, card.y + y, textWidth, height); };

    g.setColour (palette::colour (palette::text));
    g.setFont (makeInterfaceFont (26.0f, true));
    drawLine (g, product::name, row (26, 34));

    g.setColour (palette::colour (palette::textDim));
    g.setFont (makeInterfaceFont (13.5f, false));
    drawLine (g, tr ("Adaptive vocal leveling."), row (94, 22));
    drawLine (g, tr ("Version {version}", { { "version", product::getVersion() } }), row (116, 22));

    g.setColour (palette::colour (palette::edgeHighlight));
    g.fillRect (row (154, 1));

    g.setColour (palette::colour (palette::textDim));
    // The captions are cut to captionWidth so they end where the links begin.
    drawLine (g, tr ("Website"), row (websiteRow, rowHeight).withWidth (captionWidth));
    drawLine (g, tr ("Support"), row (supportRow, rowHeight).withWidth (captionWidth));

    g.setFont (makeInterfaceFont (12.0f, false));
    // The last argument lets text too long for the row end in an ellipsis instead of running past
    // the card.
    drawLine (g, juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + product::maker + ". " + tr ("All rights reserved."),
              row (312, 30), true);
}
} // namespace kestrovan
