#pragma once

// FST directly, not the plug-in's own layer over it: the host must not share the numbers it is testing.
// It takes only FST's structures; every opcode, flag and type it sends is the VST 2.4 number itself.
#include <pluginterfaces/fst/aeffectx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pardune::host
{

//==============================================================================
/** The VST 2.4 library to load: PARDUNE_VST_PATH if set, else the one this build made. */
std::string getVst2PluginPath();

//==============================================================================
/**
    One VST 2.4 effect instance, loaded as a host loads it: dlopen, then VSTPluginMain with our own
    audioMaster callback (which answers audioMasterVersion with 2400 and everything else with 0).

    Every call goes straight to the effect's dispatcher or its function pointers; the helpers only
    provide buffers of the size a host gives, so that what the effect writes is what a host would get.
*/
class Vst2Plugin final
{
public:
    explicit Vst2Plugin (const std::string& libraryPath = getVst2PluginPath());
    ~Vst2Plugin();

    Vst2Plugin (const Vst2Plugin&) = delete;
    Vst2Plugin& operator= (const Vst2Plugin&) = delete;

    /** False when the library or its entry point could not be loaded; getError() says why. */
    bool isLoaded() const noexcept                  { return effect != nullptr; }
    const std::string& getError() const noexcept    { return error; }

    /** The raw effect structure the entry point returned. */
    AEffect& getEffect() const noexcept             { return *effect; }

    std::intptr_t dispatch (int opcode, int index = 0, std::intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

    //==============================================================================
    // effOpen is sent by the constructor and effClose by the destructor, as hosts do.
    void setSampleRate (float sampleRate);
    void setBlockSize (int blockSize);
    void setMainsOn (bool shouldBeOn);

    //==============================================================================
    std::string getEffectName();
    std::string getProductString();
    std::string getVendorString();
    std::intptr_t getVendorVersion();
    std::intptr_t getCategory();
    std::intptr_t canDo (const std::string& request);
    std::intptr_t vendorSpecific (int index, std::intptr_t value, void* ptr, float opt = 0.0f);

    //==============================================================================
    int getNumParameters() const noexcept           { return effect->numParams; }
    float getParameter (int index);
    void setParameter (int index, float value);
    std::string getParameterName (int index);
    std::string getParameterDisplay (int index);
    std::string getParameterLabel (int index);

    //==============================================================================
    int getNumPrograms() const noexcept             { return effect->numPrograms; }
    int getProgram();
    void setProgram (int index);
    std::string getProgramName();
    std::string getProgramNameIndexed (int index);

    //==============================================================================
    /** Sends effSetSpeakerArrangement for plain mono, stereo or 5.1 buses; true when accepted. */
    bool setSpeakerArrangement (int numInputs, int numOutputs);

    /** One side of the effect's speaker arrangement: the arrangement type and each speaker's type. */
    struct SpeakerArrangement
    {
        int type;
        std::vector<int> speakerTypes;
    };

    /** effGetSpeakerArrangement: the effect's input and output arrangements, or nothing when it gives none. */
    std::optional<std::pair<SpeakerArrangement, SpeakerArrangement>> getSpeakerArrangements();

    /** The channel counts of getSpeakerArrangements(), or -1 and -1 when it gives none. */
    std::pair<int, int> getSpeakerArrangement();

    /** A pin's properties as effGetInputProperties or effGetOutputProperties fill them in. */
    struct PinProperties
    {
        std::intptr_t result;
        std::string label, shortLabel;
        int flags, arrangementType;
    };

    /** Sends opcode (the input or the output properties request) for one channel. */
    PinProperties getPinProperties (int opcode, int index);

    /** processReplacing over separate input and output buffers, one vector per channel. */
    void processReplacing (const std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs);

    /** effGetChunk: the bytes the host would store (a copy, since the effect owns the memory). */
    std::vector<char> getChunk (bool isPreset = false);
    std::intptr_t setChunk (const std::vector<char>& data, bool isPreset = false);

private:
    std::string getString (int opcode, int index = 0);

    void* library = nullptr;
    AEffect* effect = nullptr;
    std::string error;
};

} // namespace pardune::host
