// Hosts, and other plug-ins in the same process, set process-wide locales: a C
// locale through setlocale, a C++ one through std::locale::global, or both at once
// through a named C++ locale. Value texts, the saved state and its restore must be
// the same under every one of them as in the classic locale.

#include <processor/ParduneAudioProcessor.h>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <locale>
#include <ostream>
#include <stdexcept>
#include <string>

// JUCE marks index-based parameter calls such as setParameter as deprecated; the warning stays off
// until the END macro on the last line.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    using P = ParduneAudioProcessor;

    // A decimal comma and a point between groups of three digits, as German has them.
    struct DecimalComma final  : public std::numpunct<char>
    {
        char do_decimal_point() const override      { return ','; }
        char do_thousands_sep() const override      { return '.'; }
        // The character with value 3, not the digit '3', gives the group size, and the last size
        // repeats, so a C++ stream with this facet writes 12345.5 as "12.345,5".
        std::string do_grouping() const override    { return "\3"; }
    };

    bool setCLocale (int category, const char* name)
    {
        return std::setlocale (category, name) != nullptr;
    }

    bool setGlobalLocale (const char* name)
    {
        try
        {
            // An unknown name throws in the std::locale constructor, before global is called, so a
            // false result leaves the locale as it was. Because a named locale sets the C locale
            // too, this one call changes both.
            std::locale::global (std::locale (name));
            return true;
        }
        catch (const std::runtime_error&)
        {
            return false;
        }
    }

    struct LocaleCase
    {
        // Also becomes the end of the test's name, so it must be unique and hold only letters,
        // digits or underscores.
        const char* name;
        std::function<bool()> install;   // false when the locale is not installed
    };

    void PrintTo (const LocaleCase& c, std::ostream* out)    { *out << c.name; }

    // The std::locale built in CppDecimalComma takes ownership of the facet, which is why nothing
    // here deletes it.
    const LocaleCase localeCases[] = {
        { "Classic",                     [] { return true; } },
        { "CppDecimalComma",             [] { std::locale::global (std::locale (std::locale::classic(), new DecimalComma)); return true; } },
        { "CGermanForEverything",        [] { return setCLocale (LC_ALL, "de_DE.UTF-8"); } },
        { "CGermanForNumbers",           [] { return setCLocale (LC_NUMERIC, "de_DE.UTF-8"); } },
        { "CTurkishForEverything",       [] { return setCLocale (LC_ALL, "tr_TR.UTF-8"); } },
        { "CUtf8ForEverything",          [] { return setCLocale (LC_ALL, "C.UTF-8"); } },
        { "CppAndCGermanByName",         [] { return setGlobalLocale ("de_DE.UTF-8"); } },
    };

    class ProcessLocale : public ::testing::TestWithParam<LocaleCase>
    {
    protected:
        void SetUp() override
        {
            // A fatal failure here keeps the test body from running, so a locale left behind by an
            // earlier test cannot pass for the one under test.
            ASSERT_STREQ (std::setlocale (LC_ALL, nullptr), "C");

            // A skip in SetUp also leaves out the body, yet TearDown still runs. An absent locale
            // thus shows as skipped and not as a pass in the classic locale.
            if (! GetParam().install())
                GTEST_SKIP() << "not installed here; ctest runs the tests with the build's own copies of the locales";
        }

        void TearDown() override
        {
            std::locale::global (std::locale::classic());
            std::setlocale (LC_ALL, "C");
        }
    };

    std::string saveState (P& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        // The size is passed because the length field holds zero bytes, at which a string made
        // from the pointer alone would end.
        return { static_cast<const char*> (block.getData()), block.getSize() };
    }

    void restoreState (P& processor, const std::string& bytes)
    {
        processor.setStateInformation (bytes.data(), (int) bytes.size());
    }

    /** A block around a text: magic, little-endian length, text, zero byte. */
    std::string blockOf (const std::string& text)
    {
        std::string block = "VC2!";
        const auto length = (juce::uint32) text.size();

        for (int i = 0; i < 4; ++i)
            block += (char) ((length >> (8 * i)) & 0xff);

        return block + text + '\0';
    }
}

//==============================================================================
TEST_P (ProcessLocale, ValueTextsAreTheClassicOnes)
{
    struct Case { float value; const char* text; };

    const Case cases[] = {
        { -0.01f, "-0.01" },    { 12345.5f, "12345.5" },  { -1234.5f, "-1234.5" },
        { 1234567.0f, "1.23457e+06" },   { 0.00001f, "1e-05" },   { -0.0f, "-0" },
    };

    P processor;
    auto* preGain = processor.getParameters()[P::preGainParam];

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The two parameters hold different values so that getText below, asked on pre gain for
        // c.value, cannot pass by returning the stored 99.
        processor.setParameter (P::ceilingParam, c.value);
        processor.setParameter (P::preGainParam, 99.0f);

        EXPECT_EQ (processor.getParameterText (P::ceilingParam).toStdString(), c.text);
        EXPECT_EQ (processor.getParameters()[P::ceilingParam]->getCurrentValueAsText().toStdString(), c.text);

        // A value other than the field's, as a host asks for the text of a position.
        EXPECT_EQ (preGain->getText (c.value, 100).toStdString(), c.text);
    }
}

TEST_P (ProcessLocale, SavedStateIsTheClassicOneAndRestoresToTheSameValues)
{
    P source;
    source.setParameter (P::preGainParam, -0.01f);
    source.setParameter (P::ceilingParam, 12345.5f);
    source.setParameter (P::postGainParam, 1234567.0f);

    EXPECT_EQ (saveState (source), blockOf ("<Root><PreGain>-0.01</PreGain><Ceiling>12345.5</Ceiling><PostGain>1.23457e+06</PostGain>"
                                            "<AutoGain>1</AutoGain><Cut>0</Cut></Root>"));

    P restored;
    restoreState (restored, saveState (source));

    EXPECT_EQ (restored.getParameter (P::preGainParam), -0.01f);
    EXPECT_EQ (restored.getParameter (P::ceilingParam), 12345.5f);
    // Six digits turn 1234567 into "1.23457e+06", which reads back as 1234570. The other two
    // values need no more than six digits and return unchanged.
    EXPECT_EQ (restored.getParameter (P::postGainParam), 1234570.0f);
}

TEST_P (ProcessLocale, RestoreReadsTextsAsTheClassicLocaleDoes)
{
    struct Case
    {
        const char* name;
        std::string text;
        float pre, ceiling, post;
    };

    // No row restores 5, so an expected start means the parameter was left alone.
    constexpr float start = 5.0f;

    const Case cases[] = {
        { "a comma is no decimal mark",
          "<Root><PreGain>12.345,5</PreGain><Ceiling>-0,01</Ceiling></Root>",                  12.345f, 0.0f, start },
        { "tags in capitals, with an I",
          "<Root><PREGAIN>2</PREGAIN><CEILING>-3</CEILING><POSTGAIN>4</POSTGAIN></Root>",      2.0f, -3.0f, 4.0f },
        { "an em space is no white space before a number",
          "<Root><PreGain>\xe2\x80\x83-6</PreGain><Ceiling> \t-6</Ceiling></Root>",            0.0f, -6.0f, start },
        { "a long s is no tag letter, so the text does not parse",
          "<Root><Po\xc5\xbftGain>7</Po\xc5\xbftGain></Root>",                                 start, start, start },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        P processor;

        for (auto index : { P::preGainParam, P::ceilingParam, P::postGainParam })
            processor.setParameter (index, start);

        restoreState (processor, blockOf (c.text));

        EXPECT_EQ (processor.getParameter (P::preGainParam), c.pre);
        EXPECT_EQ (processor.getParameter (P::ceilingParam), c.ceiling);
        EXPECT_EQ (processor.getParameter (P::postGainParam), c.post);
    }
}

INSTANTIATE_TEST_SUITE_P (Locales, ProcessLocale, ::testing::ValuesIn (localeCases),
                          [] (const ::testing::TestParamInfo<LocaleCase>& row) { return std::string (row.param.name); });

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
