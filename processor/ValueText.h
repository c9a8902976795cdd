#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The text a parameter value is shown as and saved as: the value widened to
    double and written as printf's "%.6g" writes it in the classic locale, so
    "-0.01", "12.3457", "1e-05", "1.23457e+06" and "-0"; infinities and NaN as
    "inf", "-inf", "nan" and "-nan".

    No locale of the process, C or C++, reaches it: hosts and other plug-ins in
    the same process set either, and a saved "-0,01" would read back as 0.
*/
struct ValueText
{
    static juce::String of (float value);
};
