#include <processor/ParduneAudioProcessor.h>

#include <benchmark/benchmark.h>

#include <string>

namespace
{
    /** A saved state whose Ceiling text is a number followed by spaces, textLength bytes in all. */
    std::string stateWithLongText (int textLength)
    {
        const std::string number = "-6";
        const auto text = "<Root><Ceiling>" + number + std::string ((size_t) textLength - number.size(), ' ')
                            + "</Ceiling></Root>";

        std::string block = "VC2!";
        const auto length = (juce::uint32) text.size();

        for (int i = 0; i < 4; ++i)
            block += (char) ((length >> (8 * i)) & 0xff);

        return block + text + '\0';
    }

    // Restoring has to take time in proportion to the state's size: a host restores on
    // its own thread while it loads a project, and states come from files of any origin.
    void restoreLongText (benchmark::State& state)
    {
        const auto textLength = (int) state.range (0);
        const auto block = stateWithLongText (textLength);
        ParduneAudioProcessor processor;

        for (auto _ : state)
        {
            processor.setStateInformation (block.data(), (int) block.size());
            benchmark::ClobberMemory();
        }

        state.SetComplexityN (textLength);
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) block.size());
    }
}

BENCHMARK (restoreLongText)->Arg (16000)->Arg (160000)->Arg (1600000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

BENCHMARK_MAIN();
