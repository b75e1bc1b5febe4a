// The interface sizes of the settings menu against the screen: a size never makes the window
// larger than the work area of the display it is on. Message thread.
#include "editor/shell/KestrovanAudioProcessorEditor.h"

#include "editor/shell/SettingsMenu.h"

#include <cmath>
#include <optional>

namespace kestrovan
{
namespace
{
// Whole steps of 8 x 5 canvas units keep the editor at exactly 1.6 to 1 with a whole height.
constexpr int widthStep = 8;

struct WindowOnScreen
{
    juce::Component* window;
    juce::Rectangle<int> bounds;   // the whole window with any frame the system draws around it
    juce::Rectangle<int> workArea; // of the display that holds most of it
};

// The editor's top-level window, or nothing while it is on no screen. In a host this is the
// component the framework places in the host's window: the host's own frame is unknown here.
std::optional<WindowOnScreen> findWindowOnScreen (const juce::Component& editor)
{
    auto* window = editor.getTopLevelComponent();
    auto* peer = window->getPeer();

    if (peer == nullptr)
        return {};

    auto bounds = window->getScreenBounds();

    if (const auto frame = peer->getFrameSizeIfPresent())
        bounds = frame->addedTo (bounds);

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (bounds);

    if (display == nullptr)
        return {};

    return WindowOnScreen { window, bounds, display->userArea };
}
} // namespace

void KestrovanAudioProcessorEditor::chooseInterfaceSize (int sizeIndex)
{
    const float size = SettingsMenu::interfaceSizes[(size_t) sizeIndex];
    const int width = getLargestWidthOnScreen();

    if (juce::roundToInt ((float) CanvasLayout::width * size) <= width)
    {
        setInterfaceScale (size);
        reducedSizeIndex = -1;
    }
    else
    {
        setSize (width, width * CanvasLayout::height / CanvasLayout::width);
        reducedSizeIndex = sizeIndex;
        reducedSizeWidth = width;
    }

    // A host keeps its window where it wants it.
    if (isStandalone())
        keepWindowInsideWorkArea();
}

int KestrovanAudioProcessorEditor::getLargestWidthOnScreen() const
{
    const auto onScreen = findWindowOnScreen (*this);
    // In screen pixels, after any transform between the editor and the screen (a host's scale).
    const auto editorArea = localAreaToGlobal (getLocalBounds().toFloat());

    if (! onScreen || editorArea.isEmpty())
        return maxWidth;

    // What the window holds around the editor (title bar, borders, the standalone wrapper's
    // notification bar) keeps its size.
    const auto room = [] (float area, float windowSide, float editorSide) { return area - std::max (0.0f, windowSide - editorSide); };
    const float roomWidth = room ((float) onScreen->workArea.getWidth(), (float) onScreen->bounds.getWidth(), editorArea.getWidth());
    const float roomHeight = room ((float) onScreen->workArea.getHeight(), (float) onScreen->bounds.getHeight(), editorArea.getHeight());
    const float units = std::min (roomWidth, roomHeight * (float) CanvasLayout::width / (float) CanvasLayout::height)
                      * ((float) getWidth() / editorArea.getWidth());

    // The resize limits hold even on a screen too small for the smallest size.
    const float limited = juce::jlimit ((float) minWidth, (float) maxWidth, units);
    return (int) std::floor (limited / (float) widthStep) * widthStep;
}

void KestrovanAudioProcessorEditor::keepWindowInsideWorkArea()
{
    const auto onScreen = findWindowOnScreen (*this);

    if (! onScreen)
        return;

    // As the framework places the standalone window it restores: inside the work area, or with
    // its top-left corner inside where it is larger.
    const auto& bounds = onScreen->bounds;
    const auto& area = onScreen->workArea;
    const juce::Point<int> inside { juce::jlimit (area.getX(), std::max (area.getX(), area.getRight() - bounds.getWidth()), bounds.getX()),
                                    juce::jlimit (area.getY(), std::max (area.getY(), area.getBottom() - bounds.getHeight()), bounds.getY()) };

    if (inside != bounds.getPosition())
        onScreen->window->setTopLeftPosition (onScreen->window->getPosition() + (inside - bounds.getPosition()));
}
} // namespace kestrovan
