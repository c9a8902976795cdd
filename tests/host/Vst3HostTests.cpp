#include "Vst3Host.h"

#include <gtest/gtest.h>

using namespace pardune::host;

TEST (Vst3Host, LoadsTheComponentAndController)
{
    Vst3Module module;
    ASSERT_TRUE (module.isLoaded()) << module.getError();
    Vst3Plugin plugin (module);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    EXPECT_GT (plugin.getParameterCount(), 0);
}
