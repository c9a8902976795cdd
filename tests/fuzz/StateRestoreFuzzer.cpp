// Feeds arbitrary bytes to the processor's state restore, as a host does with
// whatever its project file holds, and checks what must hold after each one.

#include <processor/ParduneAudioProcessor.h>
#include <processor/ParduneStateBlock.h>
#include <processor/ValueText.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    using P = ParduneAudioProcessor;

    // Switches start between off and on, so any value a restore writes shows.
    const float startValues[P::totalNumParams] = { 0.5f, 5.0f, -3.0f, 2.0f, 0.25f };

    void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "state restore invariant broken: %s\n", what);
            std::abort();
        }
    }

    bool sameBits (float a, float b)
    {
        return std::memcmp (&a, &b, sizeof (float)) == 0;
    }

    juce::MemoryBlock save (P& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void checkBlockShape (const juce::MemoryBlock& block)
    {
        const auto* bytes = static_cast<const char*> (block.getData());
        const auto size = block.getSize();

        check (size > 9, "a saved block holds a text");
        check (juce::ByteOrder::littleEndianInt (bytes) == ParduneStateBlock::magicNumber, "saved magic");
        check (juce::ByteOrder::littleEndianInt (bytes + 4) == (juce::uint32) (size - 9), "saved length");
        check (bytes[size - 1] == 0, "saved closing zero byte");
        check (std::memchr (bytes + 8, 0, size - 9) == nullptr, "no zero byte inside the saved text");
        check (std::memchr (bytes + 8, '\n', size - 9) == nullptr, "saved text on one line");
    }
}

// libFuzzer's entry point, which it declares only in its own sources.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Hosts hand over an int's worth of bytes at most.
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    // The block is copied to memory of exactly its size, so the sanitizer sees
    // any read past it.
    const juce::HeapBlock<uint8_t> copy (juce::jmax ((size_t) 1, size));
    if (size > 0)
        std::memcpy (copy.get(), data, size);

    P processor;

    for (int i = 0; i < P::totalNumParams; ++i)
        processor.setParameter (i, startValues[i]);

    processor.needsRefresh = false;

    const auto accepted = ParduneStateBlock::read (copy.get(), (int) size) != nullptr;
    processor.setStateInformation (copy.get(), (int) size);

    if (! accepted)
    {
        for (int i = 0; i < P::totalNumParams; ++i)
            check (sameBits (processor.getParameter (i), startValues[i]), "a refused block changes no field");

        check (! processor.needsRefresh.load(), "a refused block leaves the refresh flag alone");
    }
    else
    {
        check (processor.needsRefresh.load(), "an accepted block asks for a refresh");

        for (auto index : { P::cutParam, P::autoGainParam })
        {
            const auto value = processor.getParameter (index);
            check (sameBits (value, startValues[index]) || value == 0.0f || value == 1.0f,
                   "a switch is restored as 1 or 0");
            check (! std::signbit (value), "a switch is never negative zero");
        }
    }

    // Whatever was restored saves as a well-formed block, which restores into a
    // fresh instance to the values the saved texts stand for...
    const auto first = save (processor);
    checkBlockShape (first);

    P fresh;
    fresh.needsRefresh = false;
    fresh.setStateInformation (first.getData(), (int) first.getSize());
    check (fresh.needsRefresh.load(), "a saved block is accepted");

    for (int i = 0; i < P::totalNumParams; ++i)
    {
        const auto original = processor.getParameter (i);
        const auto isSwitch = i == P::cutParam || i == P::autoGainParam;
        const auto expected = isSwitch ? (original != 0.0f ? 1.0f : 0.0f)
                                       : ParduneStateBlock::readNumber (ValueText::of (original));
        const auto restored = fresh.getParameter (i);

        // Compared as numbers: the framework reads the text "-0" back as 0.
        check (restored == expected || (std::isnan (restored) && std::isnan (expected)),
               "a saved block restores the values it holds");
    }

    // ...and from then on saving and restoring changes nothing.
    const auto second = save (fresh);
    P again;
    again.setStateInformation (second.getData(), (int) second.getSize());
    check (save (again) == second, "saving and restoring a restored state gives the same bytes");

    return 0;
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
