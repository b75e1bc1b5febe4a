// direct3d-check: exits with 0 when DXGI makes a factory, as the framework asks for one when it
// creates a window, and with 1 when Direct3D cannot start. The smoke test uses it to make sure
// that its start of the standalone application without Direct3D really has none.
#include <windows.h>
#include <dxgi.h>

int main()
{
    IDXGIFactory* factory = nullptr;

    if (FAILED (CreateDXGIFactory (__uuidof (IDXGIFactory), (void**) &factory)) || factory == nullptr)
        return 1;

    factory->Release();
    return 0;
}
