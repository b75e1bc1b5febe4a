/*
 * Turns the build's version, web site and support address macros into strings and a URL.
 */
#include "editor/overlays/ProductInfo.h"

namespace kestrovan::product
{
juce::String getVersion() { return KESTROVAN_VERSION; }

juce::URL getWebsite() { return juce::URL (KESTROVAN_WEBSITE); }

juce::String getWebDomain() { return getWebsite().getDomain(); }

juce::String getSupportEmail() { return KESTROVAN_SUPPORT_EMAIL; }
} // namespace kestrovan::product
