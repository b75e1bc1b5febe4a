#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Steinberg
{
class IPluginFactory;
class IPlugView;
namespace Vst
{
class IComponent;
class IAudioProcessor;
class IEditController;
class IParameterChanges;
} // namespace Vst
} // namespace Steinberg

namespace kestrovan::test
{
// The built plug-in driven through its VST3 interfaces themselves, call by call, in the order a
// given host makes them: what the framework's own hosting hides (which bus arrangement a host asks
// for, the channel counts it then passes, program and state calls in its order, the parameter
// changes a process call sends back, and from which thread the plug-in calls the host).
// The thread that makes the object is the host's user-interface thread; process calls run on an
// audio thread of the host's own.
class Vst3TestHost
{
public:
    // One call the plug-in made to the host's component handler.
    struct HostCall
    {
        enum Kind { beginEdit, performEdit, endEdit, restartComponent } kind;
        unsigned int parameterId = 0;
        double value = 0.0;
        bool onHostThread = true;
        bool onAudioThread = false;
        bool afterWithdrawal = false; // the host had set the controller's handler to null
    };

    // When the host gives the controller its component handler: before it connects the component
    // and the controller (most hosts), or after (the SDK's own hosting helpers).
    enum class HandlerOrder
    {
        beforeConnecting,
        afterConnecting
    };

    // Channels of one process call; empty buses are passed with no channels.
    struct Buses
    {
        std::vector<float*> main, sidechain, output;
    };

    explicit Vst3TestHost (HandlerOrder handlerOrder = HandlerOrder::beforeConnecting);

    // Closes the plug-in in the host's order (see close) where the test did not.
    ~Vst3TestHost();

    bool isLoaded() const { return processor != nullptr; }

    // The VST3 id of the parameter with this title ("Target", "Program" ...); 0xffffffff when none.
    unsigned int parameterId (const juce::String& title) const;
    unsigned int programParameterId() const;
    int programCount() const;

    // The normalised value of the program parameter that selects the program with this name.
    double programValue (const juce::String& name);

    // IAudioProcessor and IComponent calls; the results are the plug-in's answers (true: kResultTrue).
    bool setBusArrangements (const std::vector<juce::AudioChannelSet>& inputs,
                             const std::vector<juce::AudioChannelSet>& outputs);
    juce::AudioChannelSet getBusArrangement (bool isInput, int bus);
    void activateBus (bool isInput, int bus, bool active);

    // Stereo main buses, active, and the sidechain inactive: most hosts' insert on a stereo track.
    void useStereoMainBuses();

    // Sets up processing (in real time, or offline as for an export), activates the component and
    // starts processing; stop does the reverse.
    void start (double sampleRate, int maxBlockSize, bool offline = false);
    void stop();

    // A host's teardown: stop processing and deactivate if started, withdraw the controller's
    // handler, disconnect, terminate and release the controller and the component. The handler
    // goes on noting calls, marked as made after the withdrawal.
    void close();

    // One process call with the given channels and parameter changes (id, normalised value, at
    // the block's start); returns the last value of every parameter change the plug-in sent back.
    std::map<unsigned int, double> process (const Buses& buses, int numSamples,
                                            const std::vector<std::pair<unsigned int, double>>& changes = {});

    // The edit controller, as a host's user interface reads and sets it.
    double getParamNormalized (unsigned int id);
    void setParamNormalized (unsigned int id, double value);

    // The component's state and its restore, followed by the controller's, as hosts do.
    juce::MemoryBlock getState();
    bool setState (const juce::MemoryBlock& state);

    std::vector<HostCall> takeHostCalls();

#if JUCE_LINUX || JUCE_BSD
    // The plug-in's editor in a window of the host's, in a frame that offers the host's run loop,
    // as Linux hosts do; the host's loop then runs on this (the user-interface) thread whenever
    // the test runs it. False when no view opened.
    bool openEditor();
    void closeEditor();
    void runHostLoop (int milliseconds);
#endif

private:
    struct Module;
    struct Host;
    class AudioThread;
#if JUCE_LINUX || JUCE_BSD
    class Frame;
    std::unique_ptr<Frame> frame;
    Steinberg::IPlugView* view = nullptr;
#endif

    std::unique_ptr<Module> module;
    std::unique_ptr<Host> host;
    std::unique_ptr<AudioThread> audioThread;
    bool started = false;
    bool offlineProcessing = false;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    std::map<juce::String, unsigned int> parameterIds;
    int numPrograms = 0;
};

// The value of one parameter ("target" ...) as the component's state holds it, as written there;
// empty when the state has no such value.
juce::String parameterTextInState (const juce::MemoryBlock& state, const juce::String& parameterId);
} // namespace kestrovan::test
