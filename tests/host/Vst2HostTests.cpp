#include "Vst2Host.h"

#include <gtest/gtest.h>

using pardune::host::Vst2Plugin;

TEST (Vst2Host, LoadsTheEffect)
{
    Vst2Plugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    EXPECT_EQ (plugin.getEffectName(), "Pardune");
}
