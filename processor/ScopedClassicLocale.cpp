#include "ScopedClassicLocale.h"

namespace
{
    locale_t getClassicLocale() noexcept
    {
        // Made once and never freed, like the locales the C library keeps itself. If
        // it cannot be made, uselocale is handed 0, which changes nothing.
        static const locale_t classic = newlocale (LC_ALL_MASK, "C", locale_t {});
        return classic;
    }
}

ScopedClassicLocale::ScopedClassicLocale() noexcept
    : previous (uselocale (getClassicLocale()))
{
}

ScopedClassicLocale::~ScopedClassicLocale() noexcept
{
    uselocale (previous);
}
