#include "editor/shell/PlatformDisplayAdapters.h"

#include <atomic>

namespace kestrovan::platform
{
namespace
{
// The factory of a system whose Direct3D cannot start: it lists no adapters and makes nothing.
// COM interfaces have no virtual destructor, so the object is reachable only as its interface and
// deletes itself in Release.
class FactoryWithoutAdapters final : private IDXGIFactory
{
public:
    static IDXGIFactory* create() { return static_cast<IDXGIFactory*> (new FactoryWithoutAdapters()); }

    HRESULT STDMETHODCALLTYPE QueryInterface (REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;

        if (riid == __uuidof (IUnknown) || riid == __uuidof (IDXGIObject) || riid == __uuidof (IDXGIFactory))
        {
            AddRef();
            *object = static_cast<IDXGIFactory*> (this);
            return S_OK;
        }

        *object = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const auto left = --references;

        if (left == 0)
            delete this;

        return left;
    }

    HRESULT STDMETHODCALLTYPE SetPrivateData (REFGUID, UINT, const void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPrivateDataInterface (REFGUID, const IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPrivateData (REFGUID, UINT*, void*) override { return DXGI_ERROR_NOT_FOUND; }

    HRESULT STDMETHODCALLTYPE GetParent (REFIID, void** parent) override
    {
        return clear (parent, E_NOINTERFACE);
    }

    HRESULT STDMETHODCALLTYPE EnumAdapters (UINT, IDXGIAdapter** adapter) override
    {
        return clear (adapter, DXGI_ERROR_NOT_FOUND);
    }

    HRESULT STDMETHODCALLTYPE MakeWindowAssociation (HWND, UINT) override { return S_OK; }

    HRESULT STDMETHODCALLTYPE GetWindowAssociation (HWND* window) override
    {
        return clear (window, S_OK);
    }

    HRESULT STDMETHODCALLTYPE CreateSwapChain (IUnknown*, DXGI_SWAP_CHAIN_DESC*, IDXGISwapChain** swapChain) override
    {
        return clear (swapChain, DXGI_ERROR_UNSUPPORTED);
    }

    HRESULT STDMETHODCALLTYPE CreateSoftwareAdapter (HMODULE, IDXGIAdapter** adapter) override
    {
        return clear (adapter, DXGI_ERROR_UNSUPPORTED);
    }

private:
    FactoryWithoutAdapters() = default;

    std::atomic<ULONG> references { 1 };

    template <typename Pointer>
    static HRESULT clear (Pointer* out, HRESULT result)
    {
        if (out == nullptr)
            return DXGI_ERROR_INVALID_CALL;

        *out = nullptr;
        return result;
    }
};
} // namespace

HRESULT createDisplayAdapterFactory (DxgiFactoryCreator create, REFIID riid, void** factory)
{
    if (factory == nullptr)
        return DXGI_ERROR_INVALID_CALL;

    *factory = nullptr;
    const auto result = create (riid, factory);

    if (riid != __uuidof (IDXGIFactory) || (SUCCEEDED (result) && *factory != nullptr))
        return result;

    *factory = FactoryWithoutAdapters::create();
    return S_OK;
}
} // namespace kestrovan::platform

// The framework's only call of CreateDXGIFactory reaches this instead: the Windows build compiles
// this file into every JUCE library and links their users with --wrap=CreateDXGIFactory
// (cmake/KestrovanJuce.cmake).
extern "C" HRESULT WINAPI __real_CreateDXGIFactory (REFIID riid, void** factory);

extern "C" HRESULT WINAPI __wrap_CreateDXGIFactory (REFIID riid, void** factory)
{
    return kestrovan::platform::createDisplayAdapterFactory (&__real_CreateDXGIFactory, riid, factory);
}
