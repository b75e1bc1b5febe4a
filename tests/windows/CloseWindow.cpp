// close-window TITLE: asks the top-level window with that title to close, as its close button
// does. (Wine's taskkill also closes the hidden message windows of the program.)
#include <windows.h>

int main (int argc, char** argv)
{
    if (argc != 2)
        return 2;

    const auto window = FindWindowA (nullptr, argv[1]);
    return window != nullptr && PostMessageA (window, WM_CLOSE, 0, 0) ? 0 : 1;
}
