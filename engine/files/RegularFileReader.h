#pragma once

#include <juce_core/juce_core.h>

namespace kestrovan::platform
{
// Reads a whole file from outside (a user preset, a file a user may have replaced) into `data`,
// only when it is a regular file (a link to one counts) of at most maxBytes. Anything else, a
// folder, a named pipe, a device or a link to one, is refused without being read or waited for,
// and no more than maxBytes + 1 bytes are ever read, whatever size the file system reports.
// False when the file was refused or could not be read; `data` is then empty.
bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data);
} // namespace kestrovan::platform
