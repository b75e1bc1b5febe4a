#pragma once

#include <windows.h>
#include <dxgi.h>

namespace kestrovan::platform
{
// How DXGI makes a factory: CreateDXGIFactory's signature.
using DxgiFactoryCreator = HRESULT (WINAPI*) (REFIID, void**);

// Makes a DXGI factory with `create`. Where `create` gives no IDXGIFactory (Direct3D cannot start:
// no usable graphics driver, a remote or service session, Wine without OpenGL or Vulkan), hands
// back one that lists no display adapters and reports success. Other interfaces are passed through
// as `create` made them, failures included.
//
// JUCE 7.0.5 asks for an IDXGIFactory when it creates its first window, and again on every change
// of the display settings, to find the vertical blank of each monitor; it uses the factory without
// looking at the result, so a failure there was a null-pointer read before the first window showed.
// With no adapters it starts no vertical-blank thread, and the editor's RepaintWatchdog paints in
// place of the missing vertical blanks.
//
// Windows only. It is compiled into each JUCE library, whose call of CreateDXGIFactory the linker
// routes here, not into the editor's library.
HRESULT createDisplayAdapterFactory (DxgiFactoryCreator create, REFIID riid, void** factory);
} // namespace kestrovan::platform
