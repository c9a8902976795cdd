#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <optional>
#include <string>
#include <vector>

namespace pardune::host
{

//==============================================================================
/** The VST3 bundle folder to load: PARDUNE_VST3_PATH if set, else the one this build made. */
std::string getVst3BundlePath();

/** UTF-16 text from the SDK (String128 and the like) as UTF-8. */
std::string toUtf8 (const Steinberg::char16* text);

/** A 16-byte class or interface identifier as 32 upper-case hexadecimal digits, in byte order. */
std::string toHex (const Steinberg::TUID id);

//==============================================================================
/**
    The loaded VST3 module: the bundle's Linux binary is dlopened, ModuleEntry is called with its handle
    and GetPluginFactory gives the factory. The destructor releases the factory, calls ModuleExit and
    unloads the binary, so every Vst3Plugin made from the module must be gone first.
*/
class Vst3Module final
{
public:
    explicit Vst3Module (const std::string& bundlePath = getVst3BundlePath());
    ~Vst3Module();

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    bool isLoaded() const noexcept                          { return factory != nullptr; }
    const std::string& getError() const noexcept            { return error; }

    Steinberg::IPluginFactory* getFactory() const noexcept  { return factory; }

    /** Null when the factory does not offer that version of the interface. */
    Steinberg::IPtr<Steinberg::IPluginFactory2> getFactory2() const;
    Steinberg::IPtr<Steinberg::IPluginFactory3> getFactory3() const;

    Steinberg::PFactoryInfo getFactoryInfo() const;
    int countClasses() const;
    Steinberg::PClassInfo2 getClassInfo2 (int index) const;
    Steinberg::PClassInfoW getClassInfoUnicode (int index) const;

    /** The cid of the first class of that category ("Audio Module Class", ...); false if there is none. */
    bool findClass (const std::string& category, Steinberg::TUID cid) const;

private:
    void* library = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    std::string error;
};

//==============================================================================
/** A parameter change that process() hands to the plug-in through our IParameterChanges. */
struct ParameterChange
{
    Steinberg::Vst::ParamID id;
    Steinberg::int32 sampleOffset;
    Steinberg::Vst::ParamValue value;
};

//==============================================================================
/**
    One plug-in instance as a host makes it: the audio component (IComponent + IAudioProcessor) and its
    edit controller (IEditController), both initialised with our host context (IHostApplication) and
    connected to each other through IConnectionPoint. The destructor deactivates, disconnects and
    terminates them in the order hosts use.
*/
class Vst3Plugin final
{
public:
    explicit Vst3Plugin (Vst3Module& module);
    ~Vst3Plugin();

    Vst3Plugin (const Vst3Plugin&) = delete;
    Vst3Plugin& operator= (const Vst3Plugin&) = delete;

    bool isLoaded() const noexcept                                  { return controller != nullptr; }
    const std::string& getError() const noexcept                    { return error; }

    Steinberg::Vst::IComponent* getComponent() const noexcept       { return component; }
    Steinberg::Vst::IAudioProcessor* getProcessor() const noexcept  { return processor; }
    Steinberg::Vst::IEditController* getController() const noexcept { return controller; }

    //==============================================================================
    int getBusCount (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction) const;
    Steinberg::Vst::BusInfo getBusInfo (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction, int index) const;

    //==============================================================================
    /** setupProcessing (real-time, 32-bit samples), then activates the audio buses, setActive (true)
        and setProcessing (true). Returns the first result that is not kResultOk, else kResultOk. */
    Steinberg::tresult prepare (double sampleRate, int maxBlockSize);

    /** setProcessing (false) and setActive (false), if prepare() ran. */
    void release();

    /** One process call over separate input and output buffers of one bus each, with the given
        parameter changes (none gives the plug-in no IParameterChanges at all). */
    Steinberg::tresult process (const std::vector<std::vector<float>>& inputs,
                                std::vector<std::vector<float>>& outputs,
                                const std::vector<ParameterChange>& changes = {});

    //==============================================================================
    /** IComponent::getState: the bytes a host stores in its project. */
    std::vector<char> getComponentState() const;
    Steinberg::tresult setComponentState (const std::vector<char>& data);

    /** IEditController::setComponentState, as hosts do after restoring the component. */
    Steinberg::tresult setControllerComponentState (const std::vector<char>& data);

    std::vector<char> getControllerState() const;
    Steinberg::tresult setControllerState (const std::vector<char>& data);

    //==============================================================================
    int getParameterCount() const;
    Steinberg::Vst::ParameterInfo getParameterInfo (int index) const;
    std::string getParamStringByValue (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue normalised) const;

    /** IEditController::getParamValueByString: the normalised value the controller reads from a text, or
        nothing when it refuses the text. */
    std::optional<Steinberg::Vst::ParamValue> getParamValueByString (Steinberg::Vst::ParamID id, const std::string& text) const;
    Steinberg::Vst::ParamValue getParamNormalized (Steinberg::Vst::ParamID id) const;
    Steinberg::tresult setParamNormalized (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue normalised);

private:
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
    bool componentInitialised = false, controllerInitialised = false, isPrepared = false;
    std::string error;
};

} // namespace pardune::host
