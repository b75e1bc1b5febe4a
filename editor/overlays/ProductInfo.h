#pragma once

#include <juce_core/juce_core.h>

namespace kestrovan::product
{
// What the interface says of the product and its maker; the version and the addresses are the
// build's own, the same as in the plug-in's factory information.
inline const juce::String name { "KESTROVAN" };
inline const juce::String maker { "HALDENMOORAUDIO" };

juce::String getVersion();      // "1.0.0"
juce::URL getWebsite();         // the maker's web site
juce::String getWebDomain();    // the web site's host name, as the About card shows it
juce::String getSupportEmail(); // the maker's support address
} // namespace kestrovan::product
