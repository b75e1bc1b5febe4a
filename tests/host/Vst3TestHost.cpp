/*
 * Loads a VST3 plug-in's shared library, builds its audio component and edit controller from the
 * factory, and drives them for tests. The constructor picks the first audio-effect class,
 * initializes component and controller, connects them, installs the host's component handler
 * before or after connecting as HandlerOrder asks, and feeds the component's state to the
 * controller. process hands each plug-in call to a dedicated audio thread and blocks until it
 * returns. Host records every component-handler call with the thread it came from and whether the
 * handler had been withdrawn. close tears down in reverse: editor, processing, processor
 * reference, handler and connections, controller, then component. On Linux an X11 Frame supplies
 * the editor's window and run loop, which only runHostLoop pumps.
 */
#include "Vst3TestHost.h"

// The SDK's declarations; the hosting library compiles their definitions for JUCE's own hosting.
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>

#if JUCE_LINUX || JUCE_BSD
 #include <pluginterfaces/gui/iplugview.h>
 #include <poll.h>
 #include <X11/Xlib.h>
#endif

namespace kestrovan::test
{
using namespace Steinberg;

namespace
{
// One interface of the host's: it answers for itself and for FUnknown, and as it lives as long as
// the plug-in uses it, its reference count only has to answer.
template <typename Interface>
class HostObject : public Interface
{
public:
    // Answers only for FUnknown and the template's one interface; any other iid sets obj to null,
    // so the plug-in cannot reach further host interfaces through this object.
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        const bool known = FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, Interface::iid);
        *obj = known ? static_cast<Interface*> (this) : nullptr;
        return known ? kResultOk : kNoInterface;
    }

    // Constant counts mean the plug-in's release never deletes the object; its lifetime is set by
    // the host's own ownership, a unique_ptr or a stack variable.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// One parameter's points as (sampleOffset, value) pairs in the order added, used both for changes
// sent into process and for changes the plug-in sends back.
class ParamValueQueue final : public HostObject<Vst::IParamValueQueue>
{
public:
    explicit ParamValueQueue (Vst::ParamID parameterId) : id (parameterId) {}

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return (int32) points.size(); }

    // An out-of-range index returns kResultFalse and leaves both outputs untouched.
    tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= (int32) points.size())
            return kResultFalse;

        sampleOffset = points[(size_t) index].first;
        value = points[(size_t) index].second;
        return kResultTrue;
    }

    // Appends without sorting or merging by offset; index reports the new slot, so a third point
    // gets index 2.
    tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override
    {
        index = (int32) points.size();
        points.emplace_back (sampleOffset, value);
        return kResultTrue;
    }

private:
    Vst::ParamID id;
    std::vector<std::pair<int32, Vst::ParamValue>> points;
};

// Queues are held by unique_ptr so the pointers handed to the plug-in stay valid when the vector
// grows.
class ParameterChanges final : public HostObject<Vst::IParameterChanges>
{
public:
    int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < (int32) queues.size() ? queues[(size_t) index].get() : nullptr;
    }

    // An id that already has a queue gets that queue back, so two changes to one parameter in one
    // block become two points in one queue, not two queues.
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        for (size_t i = 0; i < queues.size(); ++i)
        {
            if (queues[i]->getParameterId() == id)
            {
                index = (int32) i;
                return queues[i].get();
            }
        }

        index = (int32) queues.size();
        queues.push_back (std::make_unique<ParamValueQueue> (id));
        return queues.back().get();
    }

private:
    std::vector<std::unique_ptr<ParamValueQueue>> queues;
};

// Only mono and stereo have arrangements here; every other set, disabled included, is sent as
// kEmpty.
Vst::SpeakerArrangement arrangementOf (const juce::AudioChannelSet& set)
{
    if (set == juce::AudioChannelSet::mono())
        return Vst::SpeakerArr::kMono;

    if (set == juce::AudioChannelSet::stereo())
        return Vst::SpeakerArr::kStereo;

    return Vst::SpeakerArr::kEmpty;
}

// kEmpty maps back to disabled, and any arrangement not named here becomes discrete channels of
// its channel count, so a six-channel arrangement gives six discrete channels.
juce::AudioChannelSet channelSetOf (Vst::SpeakerArrangement arrangement)
{
    if (arrangement == Vst::SpeakerArr::kMono)
        return juce::AudioChannelSet::mono();

    if (arrangement == Vst::SpeakerArr::kStereo)
        return juce::AudioChannelSet::stereo();

    if (arrangement == Vst::SpeakerArr::kEmpty)
        return juce::AudioChannelSet::disabled();

    return juce::AudioChannelSet::discreteChannels (Vst::SpeakerArr::getChannelCount (arrangement));
}
} // namespace

// The plug-in's shared library and its factory.
struct Vst3TestHost::Module
{
    juce::DynamicLibrary library;
    IPluginFactory* factory = nullptr;

    // If the library fails to open, factory stays null and the host's constructor stops before
    // creating anything.
    Module()
    {
#if JUCE_WINDOWS
        // The path names the DLL inside the bundle.
        if (! library.open (KESTROVAN_VST3_PATH))
            return;

        // The module's init entry is called when exported, before the factory is asked for.
        if (auto* initDll = (bool (*)()) library.getFunction ("InitDll"))
            initDll();
#else
        // Here the configured path is the bundle directory, and the entry function gets the
        // library's native handle.
        if (! library.open (juce::String (KESTROVAN_VST3_PATH) + "/Contents/x86_64-linux/KESTROVAN.so"))
            return;

        if (auto* moduleEntry = (bool (*) (void*)) library.getFunction ("ModuleEntry"))
            moduleEntry (library.getNativeHandle());
#endif

        if (auto* getFactory = (IPluginFactory* (*)()) library.getFunction ("GetPluginFactory"))
            factory = getFactory();
    }

    // The factory is released before the module's exit function runs; the library itself closes
    // afterwards, when the member is destroyed.
    ~Module()
    {
        if (factory != nullptr)
            factory->release();

#if JUCE_WINDOWS
        if (auto* exitDll = (bool (*)()) library.getFunction ("ExitDll"))
            exitDll();
#else
        if (auto* moduleExit = (bool (*)()) library.getFunction ("ModuleExit"))
            moduleExit();
#endif
    }
};

// The host's audio thread: runs one call at a time for the thread that waits for it.
class Vst3TestHost::AudioThread
{
public:
    // Members are built in declaration order and thread comes last, so lock, wake, job and quit
    // exist before run starts.
    AudioThread() : thread ([this] { run(); }) {}

    // quit is set under the lock so run cannot miss it between its check and its wait; a posted
    // job not yet started is skipped because run tests quit first.
    ~AudioThread()
    {
        {
            const std::scoped_lock scope (lock);
            quit = true;
        }

        wake.notify_all();
        thread.join();
    }

    // Blocks until the job has run and been cleared, which lets the function capture the caller's
    // locals by reference. One condition variable serves both directions, hence notify_all.
    void call (std::function<void()> function)
    {
        std::unique_lock scope (lock);
        job = std::move (function);
        wake.notify_all();
        wake.wait (scope, [this] { return job == nullptr; });
    }

    std::thread::id getId() const { return thread.get_id(); }

private:
    // The lock is held while a job runs and released only inside wait, so the caller's predicate
    // is never checked mid-job.
    void run()
    {
        std::unique_lock scope (lock);

        for (;;)
        {
            wake.wait (scope, [this] { return job != nullptr || quit; });

            if (quit)
                return;

            job();
            // Clearing job is the signal the caller's wait predicate looks for.
            job = nullptr;
            wake.notify_all();
        }
    }

    std::mutex lock;
    std::condition_variable wake;
    std::function<void()> job;
    bool quit = false;
    std::thread thread;
};

// The host's side: its application context and its component handler, which notes every call
// and whether it came from one of the host's threads.
struct Vst3TestHost::Host final : public HostObject<Vst::IComponentHandler>
{
    // Passed as the context to both component and controller initialize.
    Vst::HostApplication application;
    // The thread that builds the Vst3TestHost counts as the UI thread.
    std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id audioThread;
    // Set by close once the handler is removed, so calls arriving afterwards are marked as such.
    std::atomic<bool> withdrawn { false };
    std::mutex lock;
    std::vector<HostCall> calls;

    // Records, besides kind, id and value, whether the caller was one of the host's two threads,
    // whether it was the audio thread, and whether the handler had already been withdrawn. The
    // lock is needed because calls can come from any thread.
    void note (HostCall::Kind kind, Vst::ParamID id, double value)
    {
        const auto thread = std::this_thread::get_id();
        const std::scoped_lock scope (lock);
        calls.push_back ({ kind, id, value, thread == uiThread || thread == audioThread, thread == audioThread, withdrawn.load() });
    }

    tresult PLUGIN_API beginEdit (Vst::ParamID id) override
    {
        note (HostCall::beginEdit, id, 0.0);
        return kResultOk;
    }

    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
    {
        note (HostCall::performEdit, id, value);
        return kResultOk;
    }

    tresult PLUGIN_API endEdit (Vst::ParamID id) override
    {
        note (HostCall::endEdit, id, 0.0);
        return kResultOk;
    }

    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        // The flags travel in the value field, with id 0.
        note (HostCall::restartComponent, 0, flags);
        return kResultOk;
    }
};

#if JUCE_LINUX || JUCE_BSD
// The host's window for the plug-in's view, on an X display connection of its own, and the host's
// run loop, which the plug-in's framework takes its messages and timers from while a view is open.
// The loop runs only inside runHostLoop, on the thread that calls it.
class Vst3TestHost::Frame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    Frame()
    {
        // A null name uses the default display; if none can be opened, display stays null and
        // openEditor refuses.
        display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return;

        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1296, 810, 0, 0, 0);
        XMapWindow (display, window);
        XFlush (display);
    }

    ~Frame()
    {
        if (display == nullptr)
            return;

        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    // One object serves both interfaces; each cast yields the pointer of the matching base.
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, IPlugFrame::iid))
            *obj = static_cast<IPlugFrame*> (this);
        else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            *obj = static_cast<Linux::IRunLoop*> (this);
        else
            *obj = nullptr;

        return *obj != nullptr ? kResultOk : kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // Resizes the host window first, then tells the view through onSize and returns its result.
    tresult PLUGIN_API resizeView (IPlugView* resized, ViewRect* newSize) override
    {
        if (resized == nullptr || newSize == nullptr)
            return kInvalidArgument;

        XResizeWindow (display, window, (unsigned int) newSize->getWidth(), (unsigned int) newSize->getHeight());
        XFlush (display);
        return resized->onSize (newSize);
    }

    // A handler may register several descriptors; each pair is kept separately.
    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return kInvalidArgument;

        handlers.emplace_back (handler, fd);
        return kResultTrue;
    }

    // Drops every entry of that handler, whatever its descriptor.
    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        std::erase_if (handlers, [handler] (const auto& entry) { return entry.first == handler; });
        return kResultTrue;
    }

    // A zero interval is rejected; the first call falls due one interval after registration.
    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        if (handler == nullptr || milliseconds == 0)
            return kInvalidArgument;

        timers.push_back ({ handler, std::chrono::milliseconds (milliseconds), Clock::now() + std::chrono::milliseconds (milliseconds) });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        std::erase_if (timers, [handler] (const auto& timer) { return timer.handler == handler; });
        return kResultTrue;
    }

    // Calls the plug-in's handlers whenever their descriptors are readable and its timers when
    // they are due, for about `milliseconds`.
    void run (int milliseconds)
    {
        const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);

        while (Clock::now() < end)
        {
            // Rebuilt on each pass because handlers can change between passes.
            std::vector<pollfd> fds;

            for (const auto& [handler, fd] : handlers)
                fds.push_back ({ fd, POLLIN, 0 });

            // The 5 ms timeout bounds how late a timer fires; with no handlers, poll just sleeps.
            // Its return value is ignored and revents is read directly.
            poll (fds.data(), (nfds_t) fds.size(), 5);

            for (const auto& ready : fds)
            {
                // Hangup and error dispatch too, so a handler can notice its descriptor closing.
                if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                    continue;

                // A handler may unregister itself or another one while it runs.
                for (const auto& entry : std::vector (handlers))
                    if (entry.second == ready.fd && std::find (handlers.begin(), handlers.end(), entry) != handlers.end())
                        entry.first->onFDIsSet (ready.fd);
            }

            // Iterates a copy because onTimer may register or unregister timers. Each due timer is
            // rescheduled from now before it is called, so missed intervals are not made up: a 16
            // ms timer seen 21 ms after registration fires once and is next due 16 ms later.
            for (auto& timer : std::vector (timers))
            {
                if (Clock::now() < timer.due)
                    continue;

                for (auto& registered : timers)
                    if (registered.handler == timer.handler)
                        registered.due = Clock::now() + registered.interval;

                timer.handler->onTimer();
            }

            // Events on the host's own connection are drained and ignored so its queue does not
            // grow.
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
            }
        }
    }

    // Public so openEditor can check the connection and pass the window.
    Display* display = nullptr;
    ::Window window = 0;

private:
    using Clock = std::chrono::steady_clock;

    struct Timer
    {
        Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    std::vector<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> handlers;
    std::vector<Timer> timers;
};

// Requires a controller and no open view; the frame is made once and reused by later opens. A
// failed attach detaches and releases the view, leaving the host as it was.
bool Vst3TestHost::openEditor()
{
    if (controller == nullptr || view != nullptr)
        return false;

    if (frame == nullptr)
        frame = std::make_unique<Frame>();

    if (frame->display == nullptr)
        return false;

    view = controller->createView (Vst::ViewType::kEditor);

    if (view == nullptr)
        return false;

    view->setFrame (frame.get());

    // The X window id is passed as the parent pointer value, as the X11 embed platform type
    // expects.
    if (view->attached ((void*) (uintptr_t) frame->window, kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        view->setFrame (nullptr);
        view->release();
        view = nullptr;
        return false;
    }

    return true;
}

// The view is told it is removed before its frame is cleared, then released.
void Vst3TestHost::closeEditor()
{
    if (view == nullptr)
        return;

    view->removed();
    view->setFrame (nullptr);
    view->release();
    view = nullptr;
}

// Without a frame, that is before any openEditor, this returns at once without waiting.
void Vst3TestHost::runHostLoop (int milliseconds)
{
    if (frame != nullptr)
        frame->run (milliseconds);
}
#endif

// Each failure below returns early, leaving the later plug-in pointers null.
Vst3TestHost::Vst3TestHost (HandlerOrder handlerOrder)
    : module (std::make_unique<Module>()), host (std::make_unique<Host>()), audioThread (std::make_unique<AudioThread>())
{
    // Host needs the audio thread's id before any plug-in call can reach it.
    host->audioThread = audioThread->getId();

    if (module->factory == nullptr)
        return;

    auto* factory = module->factory;

    // Only the first audio-effect class is tried; if creating it fails, no later class is
    // attempted.
    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info;

        if (factory->getClassInfo (i, &info) != kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;

        if (factory->createInstance (info.cid, Vst::IComponent::iid, (void**) &component) != kResultOk)
            return;

        break;
    }

    if (component == nullptr || component->initialize (&host->application) != kResultOk)
        return;

    TUID controllerId;

    if (component->getControllerClassId (controllerId) != kResultOk
        || factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &controller) != kResultOk
        || controller->initialize (&host->application) != kResultOk)
        return;

    // The component and the controller are connected directly, as most hosts do it.
    if (handlerOrder == HandlerOrder::beforeConnecting)
        controller->setComponentHandler (host.get());

    {
        // Each side is connected to the other only when both expose IConnectionPoint.
        FUnknownPtr<Vst::IConnectionPoint> componentPoint (component), controllerPoint (controller);

        if (componentPoint && controllerPoint)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
    }

    if (handlerOrder == HandlerOrder::afterConnecting)
        controller->setComponentHandler (host.get());

    // Reads the component's state and feeds it back through setState, which also passes it to the
    // controller, so the controller starts from the component's values.
    setState (getState());

    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info;

        if (controller->getParameterInfo (i, info) != kResultOk)
            continue;

        // Titles come as UTF-16; ids are keyed by title, so with duplicate titles the last one
        // wins.
        const auto title = juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) info.title));
        parameterIds[title] = info.id;

        // A program-change parameter with stepCount 7 gives 8 programs.
        if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
            numPrograms = info.stepCount + 1;
    }

    // FUnknownPtr gives its reference back when it goes out of scope, so a separate reference is
    // taken to keep processor.
    FUnknownPtr<Vst::IAudioProcessor> audioProcessor (component);

    if (audioProcessor)
    {
        processor = audioProcessor;
        processor->addRef();
    }

    // Discards calls made during setup, so tests see only those from their own steps.
    takeHostCalls();
}

Vst3TestHost::~Vst3TestHost()
{
    close();
}

// Every pointer is nulled after release, so a second call, such as the destructor's after an
// explicit close, does nothing. Calls the plug-in makes while disconnecting or terminating are
// marked withdrawn.
void Vst3TestHost::close()
{
#if JUCE_LINUX || JUCE_BSD
    closeEditor();
#endif

    if (started)
        stop();

    if (processor != nullptr)
    {
        processor->release();
        processor = nullptr;
    }

    if (controller != nullptr)
    {
        controller->setComponentHandler (nullptr);
        host->withdrawn = true;

        FUnknownPtr<Vst::IConnectionPoint> componentPoint (component), controllerPoint (controller);

        if (componentPoint && controllerPoint)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }

        controller->terminate();
        controller->release();
        controller = nullptr;
    }

    if (component != nullptr)
    {
        component->terminate();
        component->release();
        component = nullptr;
    }
}

// The lookup is exact on the titles read in the constructor.
unsigned int Vst3TestHost::parameterId (const juce::String& title) const
{
    const auto found = parameterIds.find (title);
    return found != parameterIds.end() ? found->second : 0xffffffffu;
}

// Relies on the program parameter being titled "Program".
unsigned int Vst3TestHost::programParameterId() const { return parameterId ("Program"); }
int Vst3TestHost::programCount() const { return numPrograms; }

// Maps a program name to its normalized value i / (count - 1) in the first program list: with 8
// programs, index 3 gives 3/7, about 0.4286. Fewer than two programs yields -1, which also avoids
// dividing by zero.
double Vst3TestHost::programValue (const juce::String& name)
{
    FUnknownPtr<Vst::IUnitInfo> units (controller);
    Vst::ProgramListInfo list;

    if (! units || numPrograms < 2 || units->getProgramListInfo (0, list) != kResultOk)
        return -1.0;

    for (int32 i = 0; i < list.programCount; ++i)
    {
        Vst::String128 text {};

        if (units->getProgramName (list.id, i, text) == kResultOk
            && juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) text)) == name)
            return (double) i / (numPrograms - 1);
    }

    return -1.0;
}

// Goes through arrangementOf, so sets other than mono or stereo are sent as kEmpty; true only on
// kResultTrue.
bool Vst3TestHost::setBusArrangements (const std::vector<juce::AudioChannelSet>& inputs,
                                       const std::vector<juce::AudioChannelSet>& outputs)
{
    std::vector<Vst::SpeakerArrangement> in, out;

    for (const auto& set : inputs)
        in.push_back (arrangementOf (set));

    for (const auto& set : outputs)
        out.push_back (arrangementOf (set));

    return processor->setBusArrangements (in.data(), (int32) in.size(), out.data(), (int32) out.size()) == kResultTrue;
}

juce::AudioChannelSet Vst3TestHost::getBusArrangement (bool isInput, int bus)
{
    Vst::SpeakerArrangement arrangement = 0;
    // The result is ignored; if the plug-in leaves the arrangement unset, the starting 0 is
    // converted.
    processor->getBusArrangement (isInput ? Vst::kInput : Vst::kOutput, bus, arrangement);
    return channelSetOf (arrangement);
}

void Vst3TestHost::activateBus (bool isInput, int bus, bool active)
{
    component->activateBus (Vst::kAudio, isInput ? Vst::kInput : Vst::kOutput, bus, active);
}

// Sets two stereo inputs, main and sidechain, and one stereo output, but activates only the main
// buses.
void Vst3TestHost::useStereoMainBuses()
{
    const auto stereo = juce::AudioChannelSet::stereo();
    setBusArrangements ({ stereo, stereo }, { stereo });
    activateBus (true, 0, true);
    activateBus (false, 0, true);
}

// Setup, then activation, then processing; stop undoes the last two in reverse. The mode is kept
// for process.
void Vst3TestHost::start (double sampleRate, int maxBlockSize, bool offline)
{
    offlineProcessing = offline;
    Vst::ProcessSetup setup { offline ? Vst::kOffline : Vst::kRealtime, Vst::kSample32, maxBlockSize, sampleRate };
    processor->setupProcessing (setup);
    component->setActive (true);
    processor->setProcessing (true);
    started = true;
}

void Vst3TestHost::stop()
{
    processor->setProcessing (false);
    component->setActive (false);
    started = false;
}

// Sends each change as one point at offset 0, runs one block on the audio thread, and returns the
// last value the plug-in wrote per parameter.
std::map<unsigned int, double> Vst3TestHost::process (const Buses& buses, int numSamples,
                                                      const std::vector<std::pair<unsigned int, double>>& changes)
{
    ParameterChanges in, out;

    for (const auto& [id, value] : changes)
    {
        int32 index = 0, point = 0;
        in.addParameterData (id, index)->addPoint (0, value, point);
    }

    auto busBuffers = [] (const std::vector<float*>& channels)
    {
        Vst::AudioBusBuffers bus {};
        bus.numChannels = (int32) channels.size();
        // An empty channel list gives a bus with zero channels and null buffers.
        bus.channelBuffers32 = channels.empty() ? nullptr : const_cast<float**> (channels.data());
        return bus;
    };

    // Always two inputs, main and sidechain, and one output, whatever the arrangements.
    Vst::AudioBusBuffers inputs[2] { busBuffers (buses.main), busBuffers (buses.sidechain) };
    Vst::AudioBusBuffers outputs[1] { busBuffers (buses.output) };

    Vst::ProcessData data;
    data.processMode = offlineProcessing ? Vst::kOffline : Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = 2;
    data.numOutputs = 1;
    data.inputs = inputs;
    data.outputs = outputs;
    data.inputParameterChanges = &in;
    data.outputParameterChanges = &out;
    // call blocks until process returns, so capturing data and the change lists by reference
    // holds.
    audioThread->call ([this, &data] { processor->process (data); });

    std::map<unsigned int, double> sentBack;

    for (int32 i = 0; i < out.getParameterCount(); ++i)
    {
        auto* queue = out.getParameterData (i);
        int32 offset = 0;
        Vst::ParamValue value = 0.0;

        // Only the last point counts: points 0.2 then 0.5 give 0.5.
        if (queue->getPointCount() > 0 && queue->getPoint (queue->getPointCount() - 1, offset, value) == kResultTrue)
            sentBack[queue->getParameterId()] = value;
    }

    return sentBack;
}

// These go straight to the controller on the calling thread, not through the audio thread.
double Vst3TestHost::getParamNormalized (unsigned int id) { return controller->getParamNormalized (id); }
void Vst3TestHost::setParamNormalized (unsigned int id, double value) { controller->setParamNormalized (id, value); }

juce::MemoryBlock Vst3TestHost::getState()
{
    MemoryStream stream;
    component->getState (&stream);
    return { stream.getData(), (size_t) stream.getSize() };
}

// Wraps the block's memory; the component reads it, then the stream is rewound so the controller
// reads from the start. The result reflects only the component.
bool Vst3TestHost::setState (const juce::MemoryBlock& state)
{
    MemoryStream stream (const_cast<void*> (state.getData()), (TSize) state.getSize());
    const bool restored = component->setState (&stream) == kResultOk;
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    controller->setComponentState (&stream);
    return restored;
}

// Hands over the calls noted since the last take, in order, and leaves the list empty.
std::vector<Vst3TestHost::HostCall> Vst3TestHost::takeHostCalls()
{
    const std::scoped_lock scope (host->lock);
    return std::exchange (host->calls, {});
}

// Decodes JUCE's binary XML state and returns the value of the first PARAM with that id, or an
// empty string when the state is not XML or nothing matches.
juce::String parameterTextInState (const juce::MemoryBlock& state, const juce::String& parameterId)
{
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == parameterId)
                return param->getStringAttribute ("value");

    return {};
}
} // namespace kestrovan::test
