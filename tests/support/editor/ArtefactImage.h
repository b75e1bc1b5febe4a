#pragma once

#include "support/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace kestrovan::test
{
// Saves `image` as `name`.png in the build folder's artefacts, for a person to look at.
inline void saveArtefact (const juce::Image& image, const juce::String& name)
{
    const auto file = getArtefactsFolder().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
}
} // namespace kestrovan::test
