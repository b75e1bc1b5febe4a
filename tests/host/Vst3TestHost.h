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
    };

    // Channels of one process call; empty buses are passed with no channels.
    struct Buses
    {
        std::vector<float*> main, sidechain, output;
    };

    Vst3TestHost();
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
    void start (double sampleRate, int maxBlockSize);
    void stop();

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

private:
    struct Module;
    struct Host;
    class AudioThread;

    std::unique_ptr<Module> module;
    std::unique_ptr<Host> host;
    std::unique_ptr<AudioThread> audioThread;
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
