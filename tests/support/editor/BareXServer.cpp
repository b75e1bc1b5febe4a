// Prepares the test process for a bare X server (Xvfb, no window manager) shared by the tests
// that ctest runs in parallel. JUCE installs its forgiving X error handler only in standalone
// applications; without it any X error ends the test process. Two arise here:
// - nobody has created the window-manager atoms, which JUCE looks up only if they exist, so it
//   sends atom 0 when a component goes on the desktop: the atoms are created first;
// - a window of another test process can vanish while JUCE looks at the window tree: such
//   errors are ignored, as JUCE's own handler does.
#include <juce_core/juce_core.h>

#include <cstdlib>

#if JUCE_LINUX
#include <dlfcn.h>

namespace
{
struct PrepareBareXServer
{
    using CloseDisplay = int (*) (void*);

    PrepareBareXServer()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;

        // Never unloaded: the caches Xlib keeps would otherwise be reported as leaks.
        void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);

        if (x11 == nullptr)
            return;

        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

        if (auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")))
            setErrorHandler ([] (void*, void*) { return 0; });

        if (openDisplay != nullptr && internAtom != nullptr)
        {
            if (void* display = openDisplay (nullptr))
            {
                for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE",
                                          "WM_STATE", "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                          "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                          "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_FRAME_EXTENTS",
                                          "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                                          "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE",
                                          "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_FULLSCREEN", "_WIN_HINTS" })
                    internAtom (display, name, 0);

                // Open until the process ends: a bare server resets, and forgets its atoms, when
                // its last client disconnects.
                connection = display;
                closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
            }
        }
    }

    ~PrepareBareXServer()
    {
        if (connection != nullptr && closeDisplay != nullptr)
            closeDisplay (connection);
    }

    void* connection = nullptr;
    CloseDisplay closeDisplay = nullptr;
};

const PrepareBareXServer prepareBareXServer;
} // namespace
#endif
