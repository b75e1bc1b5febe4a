// Compiled into the standalone application alone: gives the editor's source bar the framework's
// standalone wrapper, which exists only in that program.
#include "editor/bars/StandaloneWrapper.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
class FrameworkWrapper final : public kestrovan::StandaloneWrapper
{
public:
    juce::StandalonePluginHolder* holder = nullptr;

    juce::AudioIODevice* getCurrentAudioDevice() override { return holder->deviceManager.getCurrentAudioDevice(); }
    bool isInputMuted() override { return (bool) holder->getMuteInputValue().getValue(); }
    void setInputMuted (bool muted) override { holder->getMuteInputValue().setValue (muted); }
    void showAudioSettingsDialog() override { holder->showAudioSettingsDialog(); }
};

// The holder belongs to the main window, so it is looked up again on every call.
kestrovan::StandaloneWrapper* findFrameworkWrapper()
{
    static FrameworkWrapper wrapper;
    wrapper.holder = juce::StandalonePluginHolder::getInstance();
    return wrapper.holder != nullptr ? &wrapper : nullptr;
}

[[maybe_unused]] const bool installed = []
{
    kestrovan::setStandaloneWrapperLookup (&findFrameworkWrapper);
    return true;
}();
} // namespace
