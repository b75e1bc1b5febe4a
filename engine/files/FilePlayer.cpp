#include "engine/files/FilePlayer.h"

#include "engine/files/AudioFileFormats.h"
#include "engine/files/WatchedReader.h"

#include <thread>

namespace kestrovan
{
namespace
{
// A play position this close to the end counts as the end, so play() starts over.
constexpr double endToleranceSeconds = 0.01;
} // namespace

FilePlayer::FilePlayer()
{
    registerAudioFileFormats (formatManager);
    readAheadThread.startThread();
}

FilePlayer::~FilePlayer()
{
    transport.setSource (nullptr);
    readerSource.reset();
    readAheadThread.stopThread (2000);
    readFailureMessenger.cancelPendingUpdate();
}

bool FilePlayer::loadFile (const juce::File& fileToLoad, juce::String* error)
{
    if (! fileToLoad.existsAsFile())
    {
        if (error != nullptr)
            *error = "File not found: " + fileToLoad.getFullPathName();

        return false;
    }

    juce::String reason;
    auto opened = openAudioFile (formatManager, fileToLoad, reason);

    if (opened == nullptr)
    {
        if (error != nullptr && reason.isNotEmpty())
            *error = describeReadFailure (fileToLoad, reason);
        else if (error != nullptr)
            *error = "\"" + fileToLoad.getFileName() + "\" is not a supported audio file.\n"
                     + "Supported: " + formatManager.getWildcardForAllFormats().replace (";", "  ");

        return false;
    }

    auto* reader = new WatchedReader (std::move (opened), [this] { readFailureMessenger.triggerAsyncUpdate(); });
    const double fileRate = reader->sampleRate;
    const int fileChannels = (int) reader->numChannels;

    // Complete before it is handed over: from then on the read-ahead thread reads it.
    auto newSource = std::make_unique<LoopingReaderSource> (std::unique_ptr<juce::AudioFormatReader> (reader), looping);
    halt();
    transport.setSource (newSource.get(), readAheadSamples, &readAheadThread, fileRate, std::min (fileChannels, 2));

    // The transport has let go of the old source by now.
    readerSource = std::move (newSource);
    watchedReader = reader;
    file = fileToLoad;
    numChannels = fileChannels;
    return true;
}

bool FilePlayer::hasReadError() const noexcept
{
    return watchedReader != nullptr && watchedReader->hasFailed();
}

juce::String FilePlayer::getReadError() const
{
    return hasReadError() ? describeReadFailure (file, watchedReader->getFailure()) : juce::String();
}

void FilePlayer::stopAfterReadFailure()
{
    if (hasReadError())
        halt();
}

// Sequentially consistent on both sides: either the audio thread sees `running` false and leaves
// the transport alone, or this thread sees it inside and waits for that one block.
void FilePlayer::halt()
{
    running.store (false);

    while (pulling.load())
        std::this_thread::yield();
}

void FilePlayer::play()
{
    if (readerSource == nullptr || hasReadError())
        return;

    if (! looping && getPosition() >= getLengthInSeconds() - endToleranceSeconds)
        transport.setPosition (0.0);

    // Starts the transport again after it finished a file that does not loop; otherwise it still
    // plays from its own point of view and only waits to be pulled again.
    transport.start();
    running.store (true);
}

void FilePlayer::pause()
{
    halt();
}

void FilePlayer::stop()
{
    halt();
    transport.setPosition (0.0);
}

void FilePlayer::setPosition (double seconds)
{
    // Written so that a non-number goes to the start as a negative time does.
    const double target = seconds > 0.0 ? std::min (seconds, std::max (getLengthInSeconds(), 0.0)) : 0.0;
    transport.setPosition (target);
}

void FilePlayer::setLooping (bool shouldLoop)
{
    looping = shouldLoop;

    if (readerSource == nullptr)
        return;

    // While a file loops, the read-ahead keeps counting on past its end and only reports the
    // position wrapped. Seated back inside the file first, it plays on to the end of the current
    // pass instead of counting as finished at once.
    if (! shouldLoop && readerSource->isLooping())
        transport.setNextReadPosition (transport.getNextReadPosition());

    readerSource->setLooping (shouldLoop);
}

double FilePlayer::getLengthInSeconds() const
{
    return transport.getLengthInSeconds();
}

double FilePlayer::getPosition() const
{
    return transport.getCurrentPosition();
}

void FilePlayer::prepareToPlay (int samplesPerBlock, double sampleRate)
{
    transport.prepareToPlay (samplesPerBlock, sampleRate);
    tailSamples = 0;
    prepared = true;
}

void FilePlayer::releaseResources()
{
    transport.releaseResources();
    tailSamples = 0;
    prepared = false;
}

void FilePlayer::render (juce::AudioBuffer<float>& buffer, int numChannelsToFill, int numSamples) noexcept
{
    for (int channel = 0; channel < numChannelsToFill; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (! prepared.load (std::memory_order_relaxed) || numChannelsToFill <= 0)
        return;

    // A view of the caller's channels: no copy, and no allocation for up to 32 channels.
    juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), numChannelsToFill, numSamples);
    pulling.store (true);

    if (! running.load())
    {
        pulling.store (false, std::memory_order_release);
        fadeOutTail (view, numSamples);
        return;
    }

    transport.getNextAudioBlock (juce::AudioSourceChannelInfo (&view, 0, numSamples));
    pulling.store (false, std::memory_order_release);

    if (numChannelsToFill > 1 && numChannels.load (std::memory_order_relaxed) == 1 && numSamples > 0)
        juce::FloatVectorOperations::copy (buffer.getWritePointer (1), buffer.getReadPointer (0), numSamples);

    keepTail (view, numSamples);
}

void FilePlayer::keepTail (const juce::AudioBuffer<float>& block, int numSamples) noexcept
{
    tailSamples = std::min (numSamples, tailLength);

    for (int channel = 0; channel < std::min (block.getNumChannels(), 2); ++channel)
        juce::FloatVectorOperations::copy (tail[channel], block.getReadPointer (channel, numSamples - tailSamples), tailSamples);
}

// The last samples heard, mirrored in time so the wave goes on from where it stood without a
// step, faded to silence.
void FilePlayer::fadeOutTail (juce::AudioBuffer<float>& block, int numSamples) noexcept
{
    const int count = std::min (tailSamples, numSamples);

    for (int channel = 0; channel < std::min (block.getNumChannels(), 2); ++channel)
    {
        auto* out = block.getWritePointer (channel);

        for (int i = 0; i < count; ++i)
            out[i] = tail[channel][tailSamples - 1 - i] * (float) (count - 1 - i) / (float) count;
    }

    tailSamples = 0;
}
} // namespace kestrovan
