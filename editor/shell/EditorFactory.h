#pragma once

namespace kestrovan
{
// Gives every processor created after this call the editor of this library.
void installEditorFactory() noexcept;
} // namespace kestrovan
