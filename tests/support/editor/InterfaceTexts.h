#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace kestrovan::test
{
// Every English text that the interface passes through tr, in its widgets built so far and in
// those still to come: the keys that both translation files hold, no more and no fewer. Kept as
// one list so that a key misspelt in a file, or a text of a widget not built yet, cannot show
// English unnoticed.
const std::vector<juce::String>& getInterfaceTexts();
} // namespace kestrovan::test
