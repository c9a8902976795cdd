#pragma once

#include <juce_core/juce_core.h>

#include <locale.h>   // POSIX newlocale and uselocale

//==============================================================================
/**
    Gives the calling thread the classic C locale for as long as it lives, and
    then the locale it had before; other threads keep theirs.

    The framework classifies characters and changes their case through the C
    library, which follows the calling thread's locale, and hosts set locales of
    their own: a restore made in this scope reads a state the same in any host.
*/
class ScopedClassicLocale final
{
public:
    ScopedClassicLocale() noexcept;
    ~ScopedClassicLocale() noexcept;

private:
    const locale_t previous;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopedClassicLocale)
};
