/*
 * Finds a top-level X window by its title and owning process, then reads its position, grabs its
 * pixels and asks it to close, all through one display connection opened with the object. find
 * scans the root window's direct children until a viewable window with the wanted name and pid
 * appears or the deadline passes, and it stores that window. The other calls use the stored window
 * and return an empty result or do nothing when the display did not open or no window was found.
 */
#include "StandaloneWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace kestrovan::test
{
namespace
{
// A property's bytes (8-bit formats) or values (32-bit formats, as longs); empty when absent.
template <typename Item>
std::vector<Item> readProperty (Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, bytesAfter = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;

    // Reads at most 1024 units from the property's start and leaves the property in place.
    if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                            &bytesAfter, &data)
            == Success
        && data != nullptr)
    {
        // Xlib returns a 32-bit property as an array of long, so `Item` must be long for those and
        // `count` is then a number of longs; for an 8-bit property it is a number of bytes. A
        // property whose format does not match yields an empty result.
        if (format == (sizeof (Item) == 1 ? 8 : 32))
            items.assign (reinterpret_cast<const Item*> (data), reinterpret_cast<const Item*> (data) + count);

        XFree (data);
    }

    return items;
}

// The place of one colour channel in a pixel value, from the image's mask for it.
int shiftOf (unsigned long mask)
{
    int shift = 0;

    // Counts the mask's trailing zero bits: a mask of 0xff0000 gives 16, and a mask of 0 gives 0.
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }

    return shift;
}
} // namespace

struct StandaloneWindow::Connection
{
    // A null name makes XOpenDisplay use the DISPLAY variable. When no server answers, `display`
    // stays null, and every method checks for that.
    Connection() : display (XOpenDisplay (nullptr)) {}

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* display;
};

StandaloneWindow::StandaloneWindow() : connection (std::make_unique<Connection>()) {}

StandaloneWindow::~StandaloneWindow() = default;

bool StandaloneWindow::find (const juce::String& name, pid_t pid, int timeoutMs)
{
    auto* display = connection->display;

    if (display == nullptr)
        return false;

    const auto nameAtom = XInternAtom (display, "_NET_WM_NAME", False);
    const auto pidAtom = XInternAtom (display, "_NET_WM_PID", False);
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // The window is cleared on each pass, so a pass that finds nothing leaves no stale window
        // behind.
        window = 0;

        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count && window == 0; ++i)
            {
                // Any text type: the framework names its windows in UTF-8.
                auto title = readProperty<char> (display, children[i], nameAtom);

                // When _NET_WM_NAME is absent, the older WM_NAME is read instead.
                if (title.empty())
                    title = readProperty<char> (display, children[i], XA_WM_NAME);

                const auto owner = readProperty<long> (display, children[i], pidAtom);
                XWindowAttributes attributes {};

                // The pid must be the only value of _NET_WM_PID, and the window must be mapped and
                // viewable, so a window that exists but is not yet shown is waited for.
                if (juce::String::fromUTF8 (title.data(), (int) title.size()) == name && owner.size() == 1
                    && owner[0] == (long) pid && XGetWindowAttributes (display, children[i], &attributes) != 0
                    && attributes.map_state == IsViewable)
                    window = children[i];
            }

            if (children != nullptr)
                XFree (children);
        }

        if (window != 0 || juce::Time::getMillisecondCounter() >= deadline)
            return window != 0;

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

juce::Rectangle<int> StandaloneWindow::getScreenBounds() const
{
    auto* display = connection->display;
    XWindowAttributes attributes {};
    Window child = 0;
    int x = 0, y = 0;

    // XTranslateCoordinates gives the window's origin in root coordinates, which includes any
    // frame a window manager placed around it. An empty rectangle means the window or the display
    // cannot be queried.
    if (display == nullptr || window == 0 || XGetWindowAttributes (display, window, &attributes) == 0
        || XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child) == 0)
        return {};

    return { x, y, attributes.width, attributes.height };
}

juce::Image StandaloneWindow::capture (juce::Rectangle<int> area) const
{
    auto* display = connection->display;

    // The area is given in window coordinates and must lie wholly inside the window; otherwise the
    // result is a null image.
    if (display == nullptr || area.isEmpty() || ! getScreenBounds().withZeroOrigin().contains (area))
        return {};

    auto* pixels = XGetImage (display, window, area.getX(), area.getY(), (unsigned int) area.getWidth(),
                              (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

    if (pixels == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    const int redShift = shiftOf (pixels->red_mask), greenShift = shiftOf (pixels->green_mask),
              blueShift = shiftOf (pixels->blue_mask);

    {
        // The BitmapData is kept in its own scope, so its writes are finished before the image is
        // returned.
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                // Each channel is masked and shifted down. For example, with a red mask of
                // 0xff0000 (shift 16), the pixel 0x336699 gives red 0x33, green 0x66 and blue
                // 0x99.
                const auto value = XGetPixel (pixels, x, y);
                data.setPixelColour (x, y,
                                     juce::Colour ((juce::uint8) ((value & pixels->red_mask) >> redShift),
                                                   (juce::uint8) ((value & pixels->green_mask) >> greenShift),
                                                   (juce::uint8) ((value & pixels->blue_mask) >> blueShift)));
            }
    }

    XDestroyImage (pixels);
    return image;
}

void StandaloneWindow::requestClose() const
{
    auto* display = connection->display;

    if (display == nullptr || window == 0)
        return;

    // This is the WM_PROTOCOLS message with WM_DELETE_WINDOW that a window manager sends when its
    // close button is pressed. It is sent straight to the client window with no event mask.
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    // XSync flushes the request and waits for the server, so the message has been sent before the
    // caller starts waiting for the process to exit.
    XSync (display, False);
}
} // namespace kestrovan::test
