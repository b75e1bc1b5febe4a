// The guard around the framework's DXGI factory: Windows' own factory where Direct3D starts, one
// without adapters where it cannot, so that the first window of the framework does not crash.
#include "editor/shell/PlatformDisplayAdapters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
using kestrovan::platform::createDisplayAdapterFactory;

// What the creator under test made, to tell a factory passed through from a stand-in.
void* lastCreated = nullptr;

// Loads dxgi.dll and calls its CreateDXGIFactory, or returns E_FAIL if either is missing. It
// records what the out pointer then holds, so the test can check that the guard handed on this
// very factory.
HRESULT WINAPI systemCreator (REFIID riid, void** factory)
{
    const auto dxgi = LoadLibraryW (L"dxgi.dll");
    const auto create = dxgi != nullptr ? (kestrovan::platform::DxgiFactoryCreator) (void*) GetProcAddress (dxgi, "CreateDXGIFactory")
                                        : nullptr;
    const auto result = create != nullptr ? create (riid, factory) : E_FAIL;
    lastCreated = *factory;
    return result;
}

// Acts as a system where Direct3D cannot start: no factory, and DXGI_ERROR_UNSUPPORTED.
HRESULT WINAPI unsupported (REFIID, void** factory)
{
    *factory = nullptr;
    lastCreated = nullptr;
    return DXGI_ERROR_UNSUPPORTED;
}

// Reports success but leaves the out pointer null, and the test still expects the guard to produce
// a usable factory.
HRESULT WINAPI successWithoutFactory (REFIID, void** factory)
{
    *factory = nullptr;
    lastCreated = nullptr;
    return S_OK;
}

struct FactoryCase
{
    std::string name;
    kestrovan::platform::DxgiFactoryCreator creator;
    bool systemFactory; // the creator's own factory is handed on
};

// Lets gtest print a parameter by its name in failure messages.
void PrintTo (const FactoryCase& factoryCase, std::ostream* out)
{
    *out << factoryCase.name;
}

class DisplayAdapterFactory : public testing::TestWithParam<FactoryCase>
{
};

TEST_P (DisplayAdapterFactory, AlwaysGivesTheFrameworkAFactoryToEnumerate)
{
    IDXGIFactory* factory = nullptr;
    ASSERT_EQ (createDisplayAdapterFactory (GetParam().creator, __uuidof (IDXGIFactory), (void**) &factory), S_OK);
    ASSERT_NE (factory, nullptr);

    // The out pointer starts as junk (its own address), so a null afterwards shows the call really
    // cleared it. The same holds below.
    IDXGIAdapter* adapter = reinterpret_cast<IDXGIAdapter*> (&adapter);
    const auto first = factory->EnumAdapters (0, &adapter);

    if (GetParam().systemFactory)
    {
        // Equality shows the guard passed on the creator's factory instead of wrapping it.
        EXPECT_EQ ((void*) factory, lastCreated);
        ASSERT_EQ (first, S_OK) << "Windows' factory lists the display adapter";
        adapter->Release();
        factory->Release();
        return;
    }

    EXPECT_EQ (first, DXGI_ERROR_NOT_FOUND);
    EXPECT_EQ (adapter, nullptr);

    IUnknown* unknown = nullptr;
    // Asking for IUnknown must give back the same object, as COM identity requires.
    ASSERT_EQ (factory->QueryInterface (__uuidof (IUnknown), (void**) &unknown), S_OK);
    EXPECT_EQ (unknown, static_cast<IUnknown*> (factory));
    unknown->Release();

    IDXGIFactory1* newer = reinterpret_cast<IDXGIFactory1*> (&newer);
    EXPECT_EQ (factory->QueryInterface (__uuidof (IDXGIFactory1), (void**) &newer), E_NOINTERFACE);
    EXPECT_EQ (newer, nullptr);

    IDXGISwapChain* swapChain = reinterpret_cast<IDXGISwapChain*> (&swapChain);
    EXPECT_TRUE (FAILED (factory->CreateSwapChain (nullptr, nullptr, &swapChain)));
    EXPECT_EQ (swapChain, nullptr);

    // After the balanced QueryInterface and Release, the single remaining reference drops to zero
    // here.
    EXPECT_EQ (factory->Release(), 0u);
}

// The lambda names each instance after its case's name.
INSTANTIATE_TEST_SUITE_P (Creators,
                          DisplayAdapterFactory,
                          testing::Values (FactoryCase { "Direct3DStarts", &systemCreator, true },
                                           FactoryCase { "Direct3DCannotStart", &unsupported, false },
                                           FactoryCase { "SuccessWithoutAFactory", &successWithoutFactory, false }),
                          [] (const auto& info) { return info.param.name; });

// Only the framework's IDXGIFactory is stood in for; a newer interface fails as Windows says.
TEST (DisplayAdapterFactoryGuard, PassesOtherInterfacesFailuresOn)
{
    void* factory = &factory;
    // For any interface other than IDXGIFactory, the creator's failure is returned unchanged and
    // the null it stored is kept.
    EXPECT_EQ (createDisplayAdapterFactory (&unsupported, __uuidof (IDXGIFactory1), &factory), DXGI_ERROR_UNSUPPORTED);
    EXPECT_EQ (factory, nullptr);
    // A null out pointer is rejected before any creator is called.
    EXPECT_EQ (createDisplayAdapterFactory (&unsupported, __uuidof (IDXGIFactory), nullptr), DXGI_ERROR_INVALID_CALL);
}
} // namespace
