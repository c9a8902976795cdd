/*
 * Loads a VST 2.4 shared library, opens the effect it creates, and turns typed calls into
 * dispatcher requests or calls through the effect's function pointers. The constructor stops at
 * the first failing step, puts the reason in error and leaves effect null; the request helpers
 * dereference effect without a check, so isLoaded() has to be tested first. Text replies go
 * through getString(), which ends in dispatch(). The order of sample rate, block size and mains is
 * left to the caller. The library stays mapped until the destructor has closed the effect, whose
 * code lives in it.
 */
#include "Vst2Host.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

// Every opcode, flag and type is written as the number a host sends; the helper's name says which
// request it is.
namespace pardune::host
{

namespace
{
    using EntryPoint = AEffect* (*) (audioMasterCallback);

    // Hosts give string opcodes buffers far larger than the SDK's nominal lengths, and wrappers rely on
    // it (names of 32 characters and more), so a generous buffer is what a real host offers.
    constexpr std::size_t stringBufferSize = 256;

    // The effect can call this from inside VSTPluginMain, before the constructor has a pointer to
    // store, so the answer depends on the opcode alone and on no host state.
    std::intptr_t hostCallback (AEffect*, int opcode, int, std::intptr_t, void*, float)
    {
        return opcode == 1 ? 2400 : 0; // audioMasterVersion
    }

    int arrangementTypeFor (int numChannels)
    {
        switch (numChannels)
        {
            case 0:  return -1; // empty
            case 1:  return 0;  // mono
            case 2:  return 1;  // stereo
            case 6:  return 15; // 5.1
            default: return -2; // user defined
        }
    }

    // VstSpeakerArrangement ends in an array without a size, so it lives in storage sized for the
    // speakers it really has; nothing here or in the effect may then reach past the last one.
    struct SpeakerArrangementStorage
    {
        // Allocates the header up to the speakers array plus one entry per channel, so two
        // channels give the header and two entries, and zero channels the header alone. The vector
        // zeroes its bytes, so speaker fields not set below read as 0.
        explicit SpeakerArrangementStorage (int numChannels)
            : bytes (offsetof (VstSpeakerArrangement, speakers) + (std::size_t) numChannels * sizeof (VstSpeakerProperties))
        {
            auto* arrangement = get();
            arrangement->type = arrangementTypeFor (numChannels);
            arrangement->numChannels = numChannels;

            // One channel gets type 0; two channels get 1 and 2, the left and right types.
            for (int i = 0; i < numChannels; ++i)
                arrangement->speakers[i].type = numChannels == 1 ? 0 : (i % 2 == 0 ? 1 : 2); // M, or L and R
        }

        VstSpeakerArrangement* get()    { return reinterpret_cast<VstSpeakerArrangement*> (bytes.data()); }

        // The heap block is aligned for any fundamental type, so also for the structure.
        std::vector<unsigned char> bytes;
    };
}

//==============================================================================
std::string getVst2PluginPath()
{
    // A variable that is set but empty counts as unset and falls through to the built-in path.
    if (const auto* path = std::getenv ("PARDUNE_VST_PATH"); path != nullptr && *path != 0)
        return path;

    return PARDUNE_DEFAULT_VST_PATH;
}

//==============================================================================
Vst2Plugin::Vst2Plugin (const std::string& libraryPath)
{
    // RTLD_NOW makes an unresolved symbol fail here, with a message from dlerror(), instead of in
    // the middle of a later call. RTLD_LOCAL keeps the plug-in's symbols from resolving references
    // in libraries loaded afterwards.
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

    if (effect->magic != 0x56737450) // "VstP"
    {
        error = "the effect's magic number is wrong";
        // Forgetting the pointer makes isLoaded() false and keeps the destructor from sending
        // effClose to a structure that is no valid effect.
        effect = nullptr;
        return;
    }

    dispatch (0); // effOpen
}

// effClose runs code inside the library, so it has to come before dlclose. After a failed load
// either pointer may be null, and each step is skipped on its own.
Vst2Plugin::~Vst2Plugin()
{
    if (effect != nullptr)
        dispatch (1); // effClose

    if (library != nullptr)
        dlclose (library);
}

// Requires a loaded effect. The meaning of index, value, ptr and opt depends on the opcode; an
// operand put in the wrong one is not detected here.
std::intptr_t Vst2Plugin::dispatch (int opcode, int index, std::intptr_t value, void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

//==============================================================================
void Vst2Plugin::setSampleRate (float sampleRate)   { dispatch (10, 0, 0, nullptr, sampleRate); }
// The block size travels in value, whereas the sample rate, being a float, travels in opt.
void Vst2Plugin::setBlockSize (int blockSize)       { dispatch (11, 0, blockSize); }
void Vst2Plugin::setMainsOn (bool shouldBeOn)       { dispatch (12, 0, shouldBeOn ? 1 : 0); }

//==============================================================================
std::string Vst2Plugin::getString (int opcode, int index)
{
    // The buffer starts zeroed, so a request the effect ignores yields an empty string. The last
    // byte is forced to zero after the call, which bounds the result at 255 characters even if the
    // effect fills the buffer without ending it.
    char buffer[stringBufferSize] = {};
    dispatch (opcode, index, 0, buffer);
    buffer[stringBufferSize - 1] = 0;
    return buffer;
}

std::string Vst2Plugin::getEffectName()             { return getString (45); }
std::string Vst2Plugin::getProductString()          { return getString (48); }
std::string Vst2Plugin::getVendorString()           { return getString (47); }
std::intptr_t Vst2Plugin::getVendorVersion()        { return dispatch (49); }
std::intptr_t Vst2Plugin::getCategory()             { return dispatch (35); }

std::intptr_t Vst2Plugin::canDo (const std::string& request)
{
    // The dispatcher takes a non-const pointer, so the text goes into a writable copy; the
    // string's range leaves out its closing zero, which is added by hand.
    std::vector<char> text (request.begin(), request.end());
    text.push_back (0);
    return dispatch (51, 0, 0, text.data());
}

std::intptr_t Vst2Plugin::vendorSpecific (int index, std::intptr_t value, void* ptr, float opt)
{
    return dispatch (50, index, value, ptr, opt);
}

//==============================================================================
float Vst2Plugin::getParameter (int index)                  { return effect->getParameter (effect, index); }
void Vst2Plugin::setParameter (int index, float value)      { effect->setParameter (effect, index, value); }
std::string Vst2Plugin::getParameterName (int index)        { return getString (8, index); }
std::string Vst2Plugin::getParameterDisplay (int index)     { return getString (7, index); }
std::string Vst2Plugin::getParameterLabel (int index)       { return getString (6, index); }

//==============================================================================
int Vst2Plugin::getProgram()                                { return (int) dispatch (3); }
// The program number is passed in value here, but getProgramNameIndexed() passes it in index.
void Vst2Plugin::setProgram (int index)                     { dispatch (2, 0, index); }
std::string Vst2Plugin::getProgramName()                    { return getString (5); }
std::string Vst2Plugin::getProgramNameIndexed (int index)   { return getString (29, index); }

//==============================================================================
bool Vst2Plugin::setSpeakerArrangement (int numInputs, int numOutputs)
{
    // Both blocks must outlive the dispatch, since only their addresses are sent: the inputs as an
    // integer in value, the outputs in ptr.
    SpeakerArrangementStorage inputs (numInputs), outputs (numOutputs);
    return dispatch (42, 0, reinterpret_cast<std::intptr_t> (inputs.get()), outputs.get()) != 0;
}

std::optional<std::pair<Vst2Plugin::SpeakerArrangement, Vst2Plugin::SpeakerArrangement>> Vst2Plugin::getSpeakerArrangements()
{
    // The effect hands back pointers to arrangements that it owns.
    VstSpeakerArrangement* inputs = nullptr;
    // Both pointers start null so that an effect which answers non-zero without filling them in is
    // still reported as giving no arrangement.
    VstSpeakerArrangement* outputs = nullptr;

    if (dispatch (69, 0, reinterpret_cast<std::intptr_t> (&inputs), &outputs) == 0
        || inputs == nullptr || outputs == nullptr)
        return std::nullopt;

    // Copies the speaker types out at once, so the result does not depend on how long the effect
    // keeps its own structures or whether it changes them later.
    auto copy = [] (const VstSpeakerArrangement& arrangement)
    {
        SpeakerArrangement result { arrangement.type, {} };

        for (int i = 0; i < arrangement.numChannels; ++i)
            result.speakerTypes.push_back (arrangement.speakers[i].type);

        return result;
    };

    return std::make_pair (copy (*inputs), copy (*outputs));
}

std::pair<int, int> Vst2Plugin::getSpeakerArrangement()
{
    if (const auto arrangements = getSpeakerArrangements())
        return { (int) arrangements->first.speakerTypes.size(), (int) arrangements->second.speakerTypes.size() };

    // Minus one cannot be mistaken for a real bus, which may have 0 channels.
    return { -1, -1 };
}

Vst2Plugin::PinProperties Vst2Plugin::getPinProperties (int opcode, int index)
{
    // A host hands over the whole 128-byte structure, of which FST declares only the first 80 bytes;
    // the framework writes the short label's closing zero into the byte after them. The 0x55 fill
    // shows whatever the effect leaves unwritten.
    struct
    {
        VstPinProperties properties;
        char reserved[48];
    } storage;

    // The fill has to precede the request, and covers the reserved bytes too.
    std::memset (&storage, 0x55, sizeof (storage));

    PinProperties result;
    result.result = dispatch (opcode, index, 0, &storage.properties);

    const auto& properties = storage.properties;
    // strnlen stops at the field's end when the label has no zero inside it: "Audio Ou" fills the
    // whole short label, and its closing zero lies in the reserved bytes.
    result.label.assign (properties.label, strnlen (properties.label, sizeof (properties.label)));
    result.shortLabel.assign (properties.shortLabel, strnlen (properties.shortLabel, sizeof (properties.shortLabel)));
    result.flags = properties.flags;
    result.arrangementType = properties.arrangementType;
    return result;
}

// The first input channel sets the block length, so the other inputs must be at least as long, and
// both lists need as many channels as the effect currently has. With no inputs the length is 0 and
// the outputs are emptied.
void Vst2Plugin::processReplacing (const std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs)
{
    std::vector<float*> inputPointers, outputPointers;
    const auto numSamples = inputs.empty() ? 0 : inputs.front().size();

    for (auto& channel : inputs)
        inputPointers.push_back (const_cast<float*> (channel.data()));

    for (auto& channel : outputs)
    {
        // Resizing may move the samples, so the pointer is taken afterwards.
        channel.resize (numSamples);
        outputPointers.push_back (channel.data());
    }

    effect->processReplacing (effect, inputPointers.data(), outputPointers.data(), (int) numSamples);
}

std::vector<char> Vst2Plugin::getChunk (bool isPreset)
{
    void* data = nullptr;
    // The index selects a preset (1) or the whole bank (0). The return value is the byte count,
    // and the effect stores its own pointer in data.
    const auto size = dispatch (23, isPreset ? 1 : 0, 0, &data);

    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    return { bytes, bytes + size };
}

std::intptr_t Vst2Plugin::setChunk (const std::vector<char>& data, bool isPreset)
{
    // The request takes a non-const pointer, so the effect gets a copy that lasts until this call
    // returns and the caller's bytes cannot change.
    auto copy = data;
    return dispatch (24, isPreset ? 1 : 0, (std::intptr_t) copy.size(), copy.data());
}

} // namespace pardune::host
