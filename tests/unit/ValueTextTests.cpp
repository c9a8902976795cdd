/*
 * Checks ValueText::of against the text printf writes for "%.6g" in the classic locale. One test
 * holds fixed texts for the edges of the float range and for values that are not finite. The other
 * walks over the bit patterns of float with snprintf as its reference, which works only while the
 * C locale of the process is "C".
 */
#include <processor/ValueText.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace
{
    float floatWithBits (juce::uint32 bits)
    {
        float value;
        // Copying gives the float these exact bits; a static_cast would convert the number
        // instead.
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    std::string printfText (float value)
    {
        char text[64];
        std::snprintf (text, sizeof (text), "%.6g", (double) value);
        return text;
    }
}

//==============================================================================
TEST (ValueText, EdgesOfTheFloatRangeAndValuesThatAreNotFinite)
{
    struct Case { const char* name; float value; const char* text; };

    const auto infinity = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // The form is chosen after rounding: 999999.5 rounds up to 1000000 at six digits and so
    // becomes "1e+06". 123456.5 is exact in a float, so it is a true tie and goes to the even 6.
    const Case cases[] = {
        { "largest",                         std::numeric_limits<float>::max(),         "3.40282e+38" },
        { "most negative",                   std::numeric_limits<float>::lowest(),      "-3.40282e+38" },
        { "smallest normal, negated",        -std::numeric_limits<float>::min(),        "-1.17549e-38" },
        { "smallest subnormal",              std::numeric_limits<float>::denorm_min(),  "1.4013e-45" },
        { "a subnormal",                     1.0e-40f,                                  "9.99995e-41" },
        { "rounding up into a new exponent", 999999.5f,                                 "1e+06" },
        { "rounding up to plain form",       0.000099999997f,                           "0.0001" },
        { "a tie rounds to even",            123456.5f,                                 "123456" },
        { "rounding up to a whole number",   9.999995f,                                 "10" },
        { "infinity",                        infinity,                                  "inf" },
        { "negative infinity",               -infinity,                                 "-inf" },
        { "not a number",                    nan,                                       "nan" },
        { "not a number with the sign set",  -nan,                                      "-nan" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (ValueText::of (c.value), c.text);
    }
}

// Float bits 65521 apart (a prime, so the low bits vary too) reach every exponent
// and both signs, subnormals and NaNs among them.
TEST (ValueText, IsWhatPrintfWritesInTheClassicLocale)
{
    ASSERT_STREQ (std::setlocale (LC_NUMERIC, nullptr), "C");

    // The counter has 64 bits because a 32-bit one could not exceed 0xffffffff and the loop would
    // not end. For each sign, 2^23 patterns share one exponent, so each gets about 128 samples.
    for (juce::uint64 bits = 0; bits <= 0xffffffffu; bits += 65521)
    {
        const auto value = floatWithBits ((juce::uint32) bits);
        const auto text = ValueText::of (value).toStdString();

        if (text != printfText (value))
            FAIL() << "bits " << std::hex << bits << ": " << text << " where printf writes " << printfText (value);
    }
}
