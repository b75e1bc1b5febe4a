// The editor of the Windows build, run under Wine, on a window of its own: its 33 ms timer ticks
// through the message loop, and what the tick changes (the background, the dimming of controls
// without effect) reaches the window's pixels, not only the components.
#include "editor/shell/KestrovanAudioProcessorEditor.h"

#include "support/MessageLoop.h"
#include "support/editor/EditorFixture.h"
#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace kestrovan
{
namespace
{
// What the window shows now, read from its device context: the pixels the system has, not a
// fresh painting of the components.
juce::Image captureWindow (juce::Component& component)
{
    const auto window = (HWND) component.getWindowHandle();
    const auto origin = component.getPeer()->getComponent().getLocalPoint (&component, juce::Point<int>());
    const int width = component.getWidth(), height = component.getHeight();
    juce::Image image (juce::Image::RGB, width, height, true);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;

    const auto windowDC = GetDC (window);
    const auto memoryDC = CreateCompatibleDC (windowDC);
    void* bits = nullptr;
    const auto bitmap = CreateDIBSection (memoryDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const auto previous = SelectObject (memoryDC, bitmap);

    if (bits != nullptr && BitBlt (memoryDC, 0, 0, width, height, windowDC, origin.x, origin.y, SRCCOPY))
    {
        const auto* pixels = static_cast<const juce::uint8*> (bits);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto* p = pixels + 4 * (y * width + x);
                image.setPixelAt (x, y, juce::Colour (p[2], p[1], p[0]));
            }
    }

    SelectObject (memoryDC, previous);
    DeleteObject (bitmap);
    DeleteDC (memoryDC);
    ReleaseDC (window, windowDC);
    return image;
}

// Pixels of `area` whose colour differs by more than a rounding error between the two images.
int countDifferences (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! test::nearColour (a.getPixelAt (x, y), b.getPixelAt (x, y), 6))
                ++count;

    return count;
}

class WindowsEditor : public test::EditorTest
{
};

TEST_F (WindowsEditor, WhatItsTimerChangesReachesTheWindow)
{
    auto processor = test::makeProcessor (true);
    KestrovanAudioProcessorEditor editor (*processor);

    // In an opaque window with a title bar, as the standalone application and hosts show it.
    juce::DocumentWindow window ("KESTROVAN editor test", juce::Colours::black, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&editor, true);
    window.setTopLeftPosition (100, 100);
    window.setVisible (true);

    // Manual riding and music follow are off: Rider Gain and the sidechain knobs have no effect.
    const auto dimmed = [&editor] (const char* id) { return editor.findControl (id)->getAlpha() < 0.5f; };
    ASSERT_TRUE (test::runMessagesUntil ([&] { return dimmed ("riderGain") && dimmed ("musicSens") && dimmed ("musicRef"); }, 5000))
        << "the editor's timer did not tick";
    EXPECT_FALSE (dimmed ("target"));
    ASSERT_TRUE (test::runMessagesUntil ([&] { return ! editor.getCanvas().isBackgroundPending(); }, 30000));

    // A few more ticks to paint what the last one asked for.
    test::pumpMessages (300);

    const auto drawn = editor.createComponentSnapshot (editor.getLocalBounds());
    const auto shown = captureWindow (editor);

    // The controls over the background's glass panels, which arrived after the first painting:
    // two dimmed ones and one at full opacity.
    for (const auto* id : { "riderGain", "musicSens", "target" })
    {
        const auto area = editor.getLocalArea (editor.findControl (id), editor.findControl (id)->getLocalBounds());
        EXPECT_LT (countDifferences (drawn, shown, area), area.getWidth() * area.getHeight() / 50)
            << id << ": the window does not show what the editor draws";
    }
}
} // namespace
} // namespace kestrovan
