/*
 * Loads a VST 3 bundle, creates its component and controller, and drives them through state,
 * parameter and audio calls, with small host-side objects standing in for a real host's
 * interfaces. Vst3Module owns the library and its factory; Vst3Plugin takes the class IDs from
 * them, initialises and connects both halves, and undoes that in reverse. Audio needs prepare()
 * before process(), and release() before preparing again. Parameter changes reach the processor
 * only as the queues that process() builds, apart from the controller's own values. A plug-in
 * object has to be destroyed before its module, because its code lives in the module's library.
 */
#include "Vst3Host.h"

#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <public.sdk/source/common/memorystream.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dlfcn.h>

using namespace Steinberg;

namespace pardune::host
{

namespace
{
    //==============================================================================
    // Host objects live as long as whatever owns them (a static, or a process call); the plug-in may
    // count references to them but never deletes them.
    template <typename Interface>
    class HostObject : public Interface
    {
    public:
        // Answers for FUnknown and for the one interface this object implements. A successful
        // query adds a reference that the caller must release; a failed one nulls the caller's
        // pointer.
        tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
        {
            if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, Interface::iid))
            {
                addRef();
                *obj = static_cast<Interface*> (this);
                return kResultOk;
            }

            *obj = nullptr;
            return kNoInterface;
        }

        uint32 PLUGIN_API addRef() override     { return ++refCount; }
        // Reaching zero triggers nothing, so surplus references do no more than change the number
        // the plug-in sees.
        uint32 PLUGIN_API release() override    { return --refCount; }

    private:
        // Starts at 1 for the owner, and is atomic because the plug-in may count from more than
        // one thread.
        std::atomic<uint32> refCount { 1 };
    };

    class HostApplication final : public HostObject<Vst::IHostApplication>
    {
    public:
        tresult PLUGIN_API getName (Vst::String128 name) override
        {
            const char text[] = "Pardune host tests";

            // sizeof counts the closing zero, so 19 units are written for the 18 characters and
            // the name arrives terminated, well within the 128 units of the buffer.
            for (std::size_t i = 0; i < sizeof (text); ++i)
                name[i] = (char16) text[i];

            return kResultOk;
        }

        // No messages or attribute lists: component and controller are connected directly.
        tresult PLUGIN_API createInstance (TUID, TUID, void** obj) override
        {
            *obj = nullptr;
            return kNotImplemented;
        }
    };

    // One host object serves every component and controller. It is built on first use and lasts
    // until the process ends, so a plug-in that keeps the pointer never outlives it in normal use.
    HostApplication& getHostApplication()
    {
        static HostApplication host;
        return host;
    }

    //==============================================================================
    class ParamValueQueue final : public HostObject<Vst::IParamValueQueue>
    {
    public:
        explicit ParamValueQueue (Vst::ParamID idToUse) : id (idToUse) {}

        Vst::ParamID PLUGIN_API getParameterId() override  { return id; }
        int32 PLUGIN_API getPointCount() override          { return (int32) points.size(); }

        // An index outside the queue leaves both output values untouched.
        tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
        {
            if (index < 0 || index >= getPointCount())
                return kInvalidArgument;

            sampleOffset = points[(std::size_t) index].first;
            value = points[(std::size_t) index].second;
            return kResultOk;
        }

        // Points are appended and never sorted, so each parameter's changes must be supplied in
        // ascending sample offset, the order a processor expects to read them in.
        tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override
        {
            index = getPointCount();
            points.emplace_back (sampleOffset, value);
            return kResultOk;
        }

    private:
        Vst::ParamID id;
        std::vector<std::pair<int32, Vst::ParamValue>> points;
    };

    class ParameterChanges final : public HostObject<Vst::IParameterChanges>
    {
    public:
        // Groups a flat list by parameter: changes for IDs 1, 2, 1 become queue 0 with two points
        // and queue 1 with one. addParameterData() reports which queue to use, whether found or
        // new.
        explicit ParameterChanges (const std::vector<ParameterChange>& changes)
        {
            for (auto& change : changes)
            {
                int32 queueIndex = 0, pointIndex = 0;
                addParameterData (change.id, queueIndex);
                queues[(std::size_t) queueIndex].addPoint (change.sampleOffset, change.value, pointIndex);
            }
        }

        int32 PLUGIN_API getParameterCount() override      { return (int32) queues.size(); }

        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            return index >= 0 && index < getParameterCount() ? &queues[(std::size_t) index] : nullptr;
        }

        // One queue per parameter, as the interface demands; a deque keeps the queues in place.
        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
        {
            for (std::size_t i = 0; i < queues.size(); ++i)
            {
                if (queues[i].getParameterId() == id)
                {
                    index = (int32) i;
                    return &queues[i];
                }
            }

            // Taken before the queue is added, when the count still equals the new queue's index.
            index = getParameterCount();
            return &queues.emplace_back (id);
        }

    private:
        // The atomic counter makes a queue neither copyable nor movable, which rules out a growing
        // vector. Pointers handed out by getParameterData() also stay valid as queues are
        // appended.
        std::deque<ParamValueQueue> queues;
    };

    //==============================================================================
    std::vector<char> toBytes (MemoryStream& stream)
    {
        // Copies from the start to the stream's size, wherever the last write left its cursor.
        const auto* data = stream.getData();
        return { data, data + stream.getSize() };
    }

    // The vector must outlive the stream, which points straight into it. The setters below meet
    // this by using the stream only within the call.
    IPtr<MemoryStream> makeReadStream (const std::vector<char>& data)
    {
        // The stream copies nothing and writes nothing: it only reads the host's bytes.
        return owned (new MemoryStream (const_cast<char*> (data.data()), (TSize) data.size()));
    }

    // Returns an empty pointer when the object is null or lacks the interface, so callers can
    // chain queries and test the result once.
    template <typename Interface>
    IPtr<Interface> queryFrom (FUnknown* object)
    {
        Interface* result = nullptr;

        if (object == nullptr || object->queryInterface (Interface::iid, reinterpret_cast<void**> (&result)) != kResultOk)
            return {};

        // queryInterface has already added a reference; owned() takes that one over, where a plain
        // IPtr would add a second and leak the object.
        return owned (result);
    }
}

//==============================================================================
std::string getVst3BundlePath()
{
    if (const auto* path = std::getenv ("PARDUNE_VST3_PATH"); path != nullptr && *path != 0)
        return path;

    return PARDUNE_DEFAULT_VST3_PATH;
}

// Expects zero-terminated UTF-16 and writes one to four bytes per character, the lead byte holding
// the top bits and each following byte six more.
std::string toUtf8 (const char16* text)
{
    std::string result;

    for (; *text != 0; ++text)
    {
        uint32 c = *text;

        // Joins a surrogate pair and skips its second unit. D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600. Looking at text[1] stays in bounds, since at worst it is the closing
        // zero.
        if (c >= 0xd800 && c < 0xdc00 && text[1] >= 0xdc00 && text[1] < 0xe000)
            c = 0x10000 + ((c - 0xd800) << 10) + (uint32) (*++text - 0xdc00);

        if (c < 0x80)
        {
            result += (char) c;
        }
        else if (c < 0x800)
        {
            // For example 0xE9 becomes C3 A9.
            result += (char) (0xc0 | (c >> 6));
            result += (char) (0x80 | (c & 0x3f));
        }
        else if (c < 0x10000)
        {
            // For example 0x20AC becomes E2 82 AC.
            result += (char) (0xe0 | (c >> 12));
            result += (char) (0x80 | ((c >> 6) & 0x3f));
            result += (char) (0x80 | (c & 0x3f));
        }
        else
        {
            // For example 0x1F600 becomes F0 9F 98 80.
            result += (char) (0xf0 | (c >> 18));
            result += (char) (0x80 | ((c >> 12) & 0x3f));
            result += (char) (0x80 | ((c >> 6) & 0x3f));
            result += (char) (0x80 | (c & 0x3f));
        }
    }

    return result;
}

std::string toHex (const TUID id)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string result;

    for (int i = 0; i < 16; ++i)
    {
        // TUID holds plain chars, which may be signed; without the cast a byte of 0x80 or more
        // could give a negative index into digits.
        const auto byte = (unsigned char) id[i];
        result += digits[byte >> 4];
        result += digits[byte & 15];
    }

    return result;
}

//==============================================================================
Vst3Module::Vst3Module (const std::string& bundlePath)
{
    // The bundle is a directory, and the library sits at a fixed place inside it for 64-bit x86
    // Linux.
    const auto binaryPath = bundlePath + "/Contents/x86_64-linux/Pardune.so";
    library = dlopen (binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
    {
        error = "cannot load " + binaryPath + ": " + dlerror();
        return;
    }

    using ModuleEntry = bool (*) (void*);
    using GetFactory = IPluginFactory* (PLUGIN_API*)();

    auto moduleEntry = reinterpret_cast<ModuleEntry> (dlsym (library, "ModuleEntry"));
    auto getPluginFactory = reinterpret_cast<GetFactory> (dlsym (library, "GetPluginFactory"));

    // Both symbols are checked before either is called, so a library with only one of them is
    // never started.
    if (moduleEntry == nullptr || getPluginFactory == nullptr)
    {
        error = binaryPath + " lacks ModuleEntry or GetPluginFactory";
        return;
    }

    // The module has to be initialised with its dlopen handle before the factory is requested.
    if (! moduleEntry (library))
    {
        error = "ModuleEntry failed";
        return;
    }

    // The returned pointer carries a reference, which the destructor gives back.
    factory = getPluginFactory();

    if (factory == nullptr)
        error = "GetPluginFactory returned no factory";
}

// The factory goes first, while its code is still mapped and the module still initialised;
// ModuleExit follows, and dlclose comes last.
Vst3Module::~Vst3Module()
{
    if (factory != nullptr)
        factory->release();

    if (library != nullptr)
    {
        using ModuleExit = bool (*)();

        if (auto moduleExit = reinterpret_cast<ModuleExit> (dlsym (library, "ModuleExit")))
            moduleExit();

        dlclose (library);
    }
}

// Both getters come back empty when the factory does not offer the newer interface.
IPtr<IPluginFactory2> Vst3Module::getFactory2() const  { return queryFrom<IPluginFactory2> (factory); }
IPtr<IPluginFactory3> Vst3Module::getFactory3() const  { return queryFrom<IPluginFactory3> (factory); }

PFactoryInfo Vst3Module::getFactoryInfo() const
{
    PFactoryInfo info {};
    factory->getFactoryInfo (&info);
    return info;
}

int Vst3Module::countClasses() const    { return factory->countClasses(); }

// The structure starts zeroed, so a factory without this interface, or an index it refuses, yields
// empty fields and not leftover memory.
PClassInfo2 Vst3Module::getClassInfo2 (int index) const
{
    PClassInfo2 info {};

    if (auto factory2 = getFactory2())
        factory2->getClassInfo2 (index, &info);

    return info;
}

PClassInfoW Vst3Module::getClassInfoUnicode (int index) const
{
    PClassInfoW info {};

    if (auto factory3 = getFactory3())
        factory3->getClassInfoUnicode (index, &info);

    return info;
}

// Takes the first class whose category matches exactly, and leaves cid untouched when there is
// none.
bool Vst3Module::findClass (const std::string& category, TUID cid) const
{
    for (int i = 0; i < countClasses(); ++i)
    {
        PClassInfo info {};

        if (factory->getClassInfo (i, &info) == kResultOk && category == info.category)
        {
            // As a parameter cid is only a pointer, so the size must come from the type: sizeof
            // (TUID) is 16, while sizeof (cid) would be a pointer's size.
            std::memcpy (cid, info.cid, sizeof (TUID));
            return true;
        }
    }

    return false;
}

//==============================================================================
Vst3Plugin::Vst3Plugin (Vst3Module& module)
{
    if (! module.isLoaded())
    {
        error = module.getError();
        return;
    }

    auto* factory = module.getFactory();
    TUID componentId {}, controllerId {};

    if (! module.findClass (kVstAudioEffectClass, componentId))
    {
        error = "the factory has no audio component";
        return;
    }

    Vst::IComponent* newComponent = nullptr;

    if (factory->createInstance (componentId, Vst::IComponent::iid, reinterpret_cast<void**> (&newComponent)) != kResultOk
        || newComponent == nullptr)
    {
        error = "the factory did not create the component";
        return;
    }

    // Takes over the reference from createInstance before anything else can fail, so the early
    // returns below need no release of their own.
    component = owned (newComponent);

    if (component->initialize (&getHostApplication()) != kResultOk)
    {
        error = "the component did not initialise";
        return;
    }

    // Set only after initialize() succeeds, because the destructor may call terminate() only on a
    // component that was initialised.
    componentInitialised = true;
    // The processor is another interface of the component, with a reference of its own, and not a
    // separate object.
    processor = queryFrom<Vst::IAudioProcessor> (component);

    if (processor == nullptr)
    {
        error = "the component is no IAudioProcessor";
        return;
    }

    if (component->getControllerClassId (controllerId) != kResultOk)
    {
        error = "the component names no controller";
        return;
    }

    Vst::IEditController* newController = nullptr;

    if (factory->createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&newController)) != kResultOk
        || newController == nullptr)
    {
        error = "the factory did not create the controller";
        return;
    }

    // Held in a local until everything has succeeded, so a non-null controller member means that
    // setup was completed.
    auto createdController = owned (newController);

    if (createdController->initialize (&getHostApplication()) != kResultOk)
    {
        error = "the controller did not initialise";
        return;
    }

    controllerInitialised = true;
    componentConnection = queryFrom<Vst::IConnectionPoint> (component);
    controllerConnection = queryFrom<Vst::IConnectionPoint> (createdController);

    if (componentConnection == nullptr || controllerConnection == nullptr)
    {
        error = "component and controller are no connection points";
        // The destructor looks at the controller member, which is still null here, so this path
        // must end the controller itself.
        createdController->terminate();
        controllerInitialised = false;
        return;
    }

    // Each side keeps its own peer, so the connection has to be made in both directions.
    componentConnection->connect (controllerConnection);
    controllerConnection->connect (componentConnection);
    controller = createdController;
}

// Undoes the constructor in reverse: audio stops, the two halves part, the controller ends before
// the component, and the references go last.
Vst3Plugin::~Vst3Plugin()
{
    release();

    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    // Drops the connection references before the objects are terminated.
    componentConnection = nullptr;
    controllerConnection = nullptr;

    if (controller != nullptr && controllerInitialised)
        controller->terminate();

    if (component != nullptr && componentInitialised)
        component->terminate();

    controller = nullptr;
    processor = nullptr;
    component = nullptr;
}

//==============================================================================
int Vst3Plugin::getBusCount (Vst::MediaType type, Vst::BusDirection direction) const
{
    return component->getBusCount (type, direction);
}

Vst::BusInfo Vst3Plugin::getBusInfo (Vst::MediaType type, Vst::BusDirection direction, int index) const
{
    Vst::BusInfo info {};
    component->getBusInfo (type, direction, index, info);
    return info;
}

//==============================================================================
tresult Vst3Plugin::prepare (double sampleRate, int maxBlockSize)
{
    // Must reach the processor while it is inactive, hence before setActive(). The block size is
    // an upper limit: later process() calls may be shorter but not longer.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlockSize, sampleRate };

    if (auto result = processor->setupProcessing (setup); result != kResultOk)
        return result;

    // Buses start out inactive in VST 3, so each audio bus is switched on before the component
    // becomes active.
    for (auto direction : { Vst::kInput, Vst::kOutput })
        for (int i = 0; i < getBusCount (Vst::kAudio, direction); ++i)
            component->activateBus (Vst::kAudio, direction, i, true);

    if (auto result = component->setActive (true); result != kResultOk)
        return result;

    // Set as soon as the component is active, so that release() deactivates it even if
    // setProcessing() fails below.
    isPrepared = true;

    // Some plug-ins answer kNotImplemented here; that still lets them process.
    if (auto result = processor->setProcessing (true); result != kResultOk && result != kNotImplemented)
        return result;

    return kResultOk;
}

void Vst3Plugin::release()
{
    // Makes a second call, or the destructor's call on a plug-in that was never prepared, do
    // nothing.
    if (! isPrepared)
        return;

    // The reverse of prepare(): processing ends before the component is deactivated.
    processor->setProcessing (false);
    component->setActive (false);
    isPrepared = false;
}

// Runs one block through a single input bus and a single output bus. The first input channel sets
// the length for all, so the others must be at least as long. With no inputs the block has 0
// samples, but the parameter changes are still delivered.
tresult Vst3Plugin::process (const std::vector<std::vector<float>>& inputs,
                             std::vector<std::vector<float>>& outputs,
                             const std::vector<ParameterChange>& changes)
{
    const auto numSamples = inputs.empty() ? 0 : inputs.front().size();
    std::vector<Vst::Sample32*> inputPointers, outputPointers;

    for (auto& channel : inputs)
        inputPointers.push_back (const_cast<float*> (channel.data()));

    for (auto& channel : outputs)
    {
        // Resized before its address is taken, since growing can move the samples.
        channel.resize (numSamples);
        outputPointers.push_back (channel.data());
    }

    Vst::AudioBusBuffers inputBus {}, outputBus {};
    inputBus.numChannels = (int32) inputPointers.size();
    inputBus.channelBuffers32 = inputPointers.data();
    outputBus.numChannels = (int32) outputPointers.size();
    outputBus.channelBuffers32 = outputPointers.data();

    // Lives on the stack for this one call; the plug-in must read the changes before process()
    // returns.
    ParameterChanges parameterChanges (changes);

    // The SDK's constructor clears the fields, so the events, output changes and process context
    // not set below stay null.
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = (int32) numSamples;
    // A side without channels is announced as having no bus, though the pointer to its empty
    // structure is still passed.
    data.numInputs = inputs.empty() ? 0 : 1;
    data.numOutputs = outputs.empty() ? 0 : 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    data.inputParameterChanges = changes.empty() ? nullptr : &parameterChanges;

    return processor->process (data);
}

//==============================================================================
std::vector<char> Vst3Plugin::getComponentState() const
{
    auto stream = owned (new MemoryStream());

    // A refusal gives an empty vector, the same as a state of no bytes, so callers cannot tell the
    // two apart.
    if (component->getState (stream) != kResultOk)
        return {};

    return toBytes (*stream);
}

tresult Vst3Plugin::setComponentState (const std::vector<char>& data)
{
    return component->setState (makeReadStream (data));
}

// Hands the controller the component's state, from which it sets its own parameter values;
// setControllerState() restores what the controller itself saved.
tresult Vst3Plugin::setControllerComponentState (const std::vector<char>& data)
{
    return controller->setComponentState (makeReadStream (data));
}

std::vector<char> Vst3Plugin::getControllerState() const
{
    auto stream = owned (new MemoryStream());

    if (controller->getState (stream) != kResultOk)
        return {};

    return toBytes (*stream);
}

tresult Vst3Plugin::setControllerState (const std::vector<char>& data)
{
    return controller->setState (makeReadStream (data));
}

//==============================================================================
int Vst3Plugin::getParameterCount() const
{
    return controller->getParameterCount();
}

Vst::ParameterInfo Vst3Plugin::getParameterInfo (int index) const
{
    Vst::ParameterInfo info {};
    controller->getParameterInfo (index, info);
    return info;
}

std::string Vst3Plugin::getParamStringByValue (Vst::ParamID id, Vst::ParamValue normalised) const
{
    // Zeroed first, so the text is terminated even if the controller accepts the request and
    // writes nothing.
    Vst::String128 text {};

    if (controller->getParamStringByValue (id, normalised, text) != kResultOk)
        return {};

    return toUtf8 (text);
}

std::optional<Vst::ParamValue> Vst3Plugin::getParamValueByString (Vst::ParamID id, const std::string& text) const
{
    // Widened byte by byte, which is UTF-16 for the ASCII texts the tests send.
    std::vector<Vst::TChar> wide (text.begin(), text.end());
    wide.push_back (0);

    // Lies outside the normalised range 0 to 1, so a controller that reports success without
    // storing a value shows up as -1.
    Vst::ParamValue value = -1.0;

    if (controller->getParamValueByString (id, wide.data(), value) != kResultOk)
        return std::nullopt;

    return value;
}

Vst::ParamValue Vst3Plugin::getParamNormalized (Vst::ParamID id) const
{
    return controller->getParamNormalized (id);
}

// Changes the controller's value only. The processor hears of a new value through the changes
// given to process().
tresult Vst3Plugin::setParamNormalized (Vst::ParamID id, Vst::ParamValue normalised)
{
    return controller->setParamNormalized (id, normalised);
}

} // namespace pardune::host
