#include "Vst2Host.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace pardune::host
{

namespace
{
    using EntryPoint = AEffect* (*) (audioMasterCallback);

    // Hosts give string opcodes buffers far larger than the SDK's nominal lengths, and wrappers rely on
    // it (names of 32 characters and more), so a generous buffer is what a real host offers.
    constexpr std::size_t stringBufferSize = 256;

    std::intptr_t hostCallback (AEffect*, int opcode, int, std::intptr_t, void*, float)
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }

    int arrangementTypeFor (int numChannels)
    {
        switch (numChannels)
        {
            case 0:  return kSpeakerArrEmpty;
            case 1:  return kSpeakerArrMono;
            case 2:  return kSpeakerArrStereo;
            case 6:  return kSpeakerArr51;
            default: return kSpeakerArrUserDefined;
        }
    }

    // VstSpeakerArrangement ends in an array without a size, so it lives in storage sized for the
    // speakers it really has; nothing here or in the effect may then reach past the last one.
    struct SpeakerArrangementStorage
    {
        explicit SpeakerArrangementStorage (int numChannels)
            : bytes (offsetof (VstSpeakerArrangement, speakers) + (std::size_t) numChannels * sizeof (VstSpeakerProperties))
        {
            auto* arrangement = get();
            arrangement->type = arrangementTypeFor (numChannels);
            arrangement->numChannels = numChannels;

            for (int i = 0; i < numChannels; ++i)
                arrangement->speakers[i].type = numChannels == 1 ? kSpeakerM : (i % 2 == 0 ? kSpeakerL : kSpeakerR);
        }

        VstSpeakerArrangement* get()    { return reinterpret_cast<VstSpeakerArrangement*> (bytes.data()); }

        // The heap block is aligned for any fundamental type, so also for the structure.
        std::vector<unsigned char> bytes;
    };
}

//==============================================================================
std::string getVst2PluginPath()
{
    if (const auto* path = std::getenv ("PARDUNE_VST_PATH"); path != nullptr && *path != 0)
        return path;

    return PARDUNE_DEFAULT_VST_PATH;
}

//==============================================================================
Vst2Plugin::Vst2Plugin (const std::string& libraryPath)
{
    library = dlopen (libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
    {
        error = "cannot load " + libraryPath + ": " + dlerror();
        return;
    }

    auto entryPoint = reinterpret_cast<EntryPoint> (dlsym (library, "VSTPluginMain"));

    if (entryPoint == nullptr)
    {
        error = libraryPath + " has no VSTPluginMain";
        return;
    }

    effect = entryPoint (hostCallback);

    if (effect == nullptr)
    {
        error = "VSTPluginMain returned no effect";
        return;
    }

    if (effect->magic != kEffectMagic)
    {
        error = "the effect's magic number is wrong";
        effect = nullptr;
        return;
    }

    dispatch (effOpen);
}

Vst2Plugin::~Vst2Plugin()
{
    if (effect != nullptr)
        dispatch (effClose);

    if (library != nullptr)
        dlclose (library);
}

std::intptr_t Vst2Plugin::dispatch (int opcode, int index, std::intptr_t value, void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

//==============================================================================
void Vst2Plugin::setSampleRate (float sampleRate)   { dispatch (effSetSampleRate, 0, 0, nullptr, sampleRate); }
void Vst2Plugin::setBlockSize (int blockSize)       { dispatch (effSetBlockSize, 0, blockSize); }
void Vst2Plugin::setMainsOn (bool shouldBeOn)       { dispatch (effMainsChanged, 0, shouldBeOn ? 1 : 0); }

//==============================================================================
std::string Vst2Plugin::getString (int opcode, int index)
{
    char buffer[stringBufferSize] = {};
    dispatch (opcode, index, 0, buffer);
    buffer[stringBufferSize - 1] = 0;
    return buffer;
}

std::string Vst2Plugin::getEffectName()             { return getString (effGetEffectName); }
std::string Vst2Plugin::getProductString()          { return getString (effGetProductString); }
std::string Vst2Plugin::getVendorString()           { return getString (effGetVendorString); }
std::intptr_t Vst2Plugin::getVendorVersion()        { return dispatch (effGetVendorVersion); }
std::intptr_t Vst2Plugin::getCategory()             { return dispatch (effGetPlugCategory); }

std::intptr_t Vst2Plugin::canDo (const std::string& request)
{
    std::vector<char> text (request.begin(), request.end());
    text.push_back (0);
    return dispatch (effCanDo, 0, 0, text.data());
}

std::intptr_t Vst2Plugin::vendorSpecific (int index, std::intptr_t value, void* ptr, float opt)
{
    return dispatch (effVendorSpecific, index, value, ptr, opt);
}

//==============================================================================
float Vst2Plugin::getParameter (int index)                  { return effect->getParameter (effect, index); }
void Vst2Plugin::setParameter (int index, float value)      { effect->setParameter (effect, index, value); }
std::string Vst2Plugin::getParameterName (int index)        { return getString (effGetParamName, index); }
std::string Vst2Plugin::getParameterDisplay (int index)     { return getString (effGetParamDisplay, index); }
std::string Vst2Plugin::getParameterLabel (int index)       { return getString (effGetParamLabel, index); }

//==============================================================================
int Vst2Plugin::getProgram()                                { return (int) dispatch (effGetProgram); }
void Vst2Plugin::setProgram (int index)                     { dispatch (effSetProgram, 0, index); }
std::string Vst2Plugin::getProgramName()                    { return getString (effGetProgramName); }
std::string Vst2Plugin::getProgramNameIndexed (int index)   { return getString (effGetProgramNameIndexed, index); }

//==============================================================================
bool Vst2Plugin::setSpeakerArrangement (int numInputs, int numOutputs)
{
    SpeakerArrangementStorage inputs (numInputs), outputs (numOutputs);
    return dispatch (effSetSpeakerArrangement, 0, reinterpret_cast<std::intptr_t> (inputs.get()), outputs.get()) != 0;
}

std::pair<int, int> Vst2Plugin::getSpeakerArrangement()
{
    // The effect hands back pointers to arrangements that it owns.
    VstSpeakerArrangement* inputs = nullptr;
    VstSpeakerArrangement* outputs = nullptr;

    if (dispatch (effGetSpeakerArrangement, 0, reinterpret_cast<std::intptr_t> (&inputs), &outputs) == 0
        || inputs == nullptr || outputs == nullptr)
        return { -1, -1 };

    return { inputs->numChannels, outputs->numChannels };
}

void Vst2Plugin::processReplacing (const std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs)
{
    std::vector<float*> inputPointers, outputPointers;
    const auto numSamples = inputs.empty() ? 0 : inputs.front().size();

    for (auto& channel : inputs)
        inputPointers.push_back (const_cast<float*> (channel.data()));

    for (auto& channel : outputs)
    {
        channel.resize (numSamples);
        outputPointers.push_back (channel.data());
    }

    effect->processReplacing (effect, inputPointers.data(), outputPointers.data(), (int) numSamples);
}

std::vector<char> Vst2Plugin::getChunk (bool isPreset)
{
    void* data = nullptr;
    const auto size = dispatch (effGetChunk, isPreset ? 1 : 0, 0, &data);

    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    return { bytes, bytes + size };
}

std::intptr_t Vst2Plugin::setChunk (const std::vector<char>& data, bool isPreset)
{
    auto copy = data;
    return dispatch (effSetChunk, isPreset ? 1 : 0, (std::intptr_t) copy.size(), copy.data());
}

} // namespace pardune::host
