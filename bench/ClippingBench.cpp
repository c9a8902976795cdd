/*
 * Times ParduneAudioProcessor::processBlock on one 512-sample stereo block: with steady
 * parameters, with one changing each block and with subnormal input. A plain gain loop gives the
 * floor, and ClippingReference the cost of working pair by pair. Each benchmark builds its block
 * with makeSignal and copies it back at the start of an iteration. RatioReporter keeps one CPU
 * time per benchmark function while the console output goes on as usual, so main calls printRatios
 * only after the runs. The function names are its keys: renaming a benchmark means renaming it in
 * printRatios too.
 */
#include <processor/ParduneAudioProcessor.h>
#include <tests/ClippingReference.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <string>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    constexpr int blockSize = 512;

    // Pre Gain +6 dB into a Ceiling of -6 dB: a sine of amplitude 0.5 goes past the
    // ceiling gain for about half of every cycle.
    constexpr float preGainDb = 6.0f, ceilingDb = -6.0f, postGainDb = -1.0f;

    // The fixed seed gives each call the same noise, so the benchmarks' signals differ only in
    // scale. The sine moves 0.05 radians a sample, about four cycles in 512, and the right channel
    // carries it inverted with noise of its own.
    juce::AudioBuffer<float> makeSignal (float scale)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        std::mt19937 random (1);
        std::uniform_real_distribution<float> noise (-0.01f, 0.01f);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto s = 0.5f * std::sin ((float) i * 0.05f);
            buffer.setSample (0, i, scale * (s + noise (random)));
            buffer.setSample (1, i, scale * (-s + noise (random)));
        }

        return buffer;
    }

    void setUp (ParduneAudioProcessor& processor)
    {
        processor.setParameter (ParduneAudioProcessor::preGainParam, preGainDb);
        processor.setParameter (ParduneAudioProcessor::ceilingParam, ceilingDb);
        processor.setParameter (ParduneAudioProcessor::postGainParam, postGainDb);
        processor.setParameter (ParduneAudioProcessor::autoGainParam, 1.0f);
    }

    // Each iteration restores the block first, so every one clips the same signal;
    // the floor pays for the same copy.
    void processBlock (benchmark::State& state, float scale, bool changeEveryBlock)
    {
        ParduneAudioProcessor processor;
        setUp (processor);

        const auto signal = makeSignal (scale);
        juce::AudioBuffer<float> buffer (signal);
        juce::MidiBuffer midi;
        int block = 0;

        for (auto _ : state)
        {
            // The buffer already has the signal's size, so with avoidReallocating set this copies
            // without allocating inside the timed loop.
            buffer.makeCopyOf (signal, true);

            // Blocks alternate between -1.5 and -1 dB, starting at -1.5. setUp left the value at
            // -1, so the first block sees a change as well.
            if (changeEveryBlock)
                processor.setParameter (ParduneAudioProcessor::postGainParam, (block++ & 1) != 0 ? postGainDb : -1.5f);

            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }
    }

    void steadyParameters (benchmark::State& state)     { processBlock (state, 1.0f, false); }
    void oneChangePerBlock (benchmark::State& state)    { processBlock (state, 1.0f, true); }
    // The sine's peak becomes 0.5 * 1e-38 = 5e-39, under the smallest normal float of about
    // 1.18e-38, so no sample reaches the normal range.
    void subnormalInput (benchmark::State& state)       { processBlock (state, 1.0e-38f, false); }

    void pairByPairReference (benchmark::State& state)
    {
        ClippingReference reference;
        reference.setParameters (0.0f, preGainDb, ceilingDb, postGainDb, 1.0f);

        const auto signal = makeSignal (1.0f);
        juce::AudioBuffer<float> buffer (signal);

        for (auto _ : state)
        {
            buffer.makeCopyOf (signal, true);
            reference.processBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }
    }

    void plainGain (benchmark::State& state)
    {
        const auto signal = makeSignal (1.0f);
        juce::AudioBuffer<float> buffer (signal);
        auto gain = 0.8f;

        for (auto _ : state)
        {
            buffer.makeCopyOf (signal, true);
            // The compiler has to assume the gain may have changed here, so it can't fold 0.8 into
            // the loop below as a constant.
            benchmark::DoNotOptimize (gain);

            for (int ch = 0; ch < 2; ++ch)
            {
                auto* samples = buffer.getWritePointer (ch);

                for (int i = 0; i < blockSize; ++i)
                    samples[i] *= gain;
            }

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }
    }

    // What every benchmark above pays for restoring its block, so the ratios can be
    // read with it taken out as well.
    void restoreOnly (benchmark::State& state)
    {
        const auto signal = makeSignal (1.0f);
        juce::AudioBuffer<float> buffer (signal);

        for (auto _ : state)
        {
            buffer.makeCopyOf (signal, true);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }
    }

    //==============================================================================
    // Collects each benchmark's time per iteration, so the ratios come out of the same run.
    class RatioReporter final  : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            // With repetitions the single runs are reported before their aggregates, so the median
            // replaces what they stored. Without repetitions the one run's time stays.
            for (const auto& run : runs)
                if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                    times[run.run_name.function_name] = run.GetAdjustedCPUTime();

            ConsoleReporter::ReportRuns (runs);
        }

        void printRatios() const
        {
            // A benchmark left out by a filter has no entry. Its NaN carries through the
            // divisions, so the ratios that need it print as nan and the others still hold.
            auto timeOf = [this] (const char* name)
            {
                const auto found = times.find (name);
                return found != times.end() ? found->second : std::numeric_limits<double>::quiet_NaN();
            };

            const auto restore = timeOf ("restoreOnly");

            auto print = [&] (const char* label, const char* a, const char* b, const char* target)
            {
                // With a = 300, b = 200 and a restore of 100, this prints 1.50 and then (300 -
                // 100) / (200 - 100) = 2.00. The target is only printed, not enforced.
                std::printf ("%-26s = %6.2f   without the restore: %6.2f   target %s\n", label,
                             timeOf (a) / timeOf (b), (timeOf (a) - restore) / (timeOf (b) - restore), target);
            };

            std::printf ("\n");
            print ("steady / floor     (a/d)", "steadyParameters", "plainGain", "<= 2");
            print ("changing / floor   (b/d)", "oneChangePerBlock", "plainGain", "<= 3");
            print ("subnormal / floor  (e/d)", "subnormalInput", "plainGain", "<= 3");
            print ("pair form / steady (c/a)", "pairByPairReference", "steadyParameters", ">= 20");
        }

    private:
        std::map<std::string, double> times;
    };
}

BENCHMARK (steadyParameters);
BENCHMARK (oneChangePerBlock);
BENCHMARK (pairByPairReference);
BENCHMARK (plainGain);
BENCHMARK (subnormalInput);
BENCHMARK (restoreOnly);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    // Initialize has taken the library's own flags out of argv, so whatever is left is a mistake
    // and ends the run before anything is timed.
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    reporter.printRatios();
    return 0;
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
