#include "ValueText.h"

#include <charconv>

juce::String ValueText::of (float value)
{
    // std::to_chars writes general notation with a precision exactly as printf
    // does in the classic locale, and never looks at a locale. Widening to double
    // is exact, so the digits are those of the float itself; the longest texts,
    // such as "-1.17549e-38", have 12 characters.
    char text[16];
    const auto end = std::to_chars (text, text + sizeof (text), (double) value, std::chars_format::general, 6).ptr;

    return juce::String (text, (size_t) (end - text));
}
