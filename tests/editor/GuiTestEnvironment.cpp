#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Components need the message manager and the desktop; both must be made
    // on the thread that runs the tests, which then acts as the message thread.
    class GuiTestEnvironment final  : public ::testing::Environment
    {
    public:
        void SetUp() override      { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void TearDown() override   { gui.reset(); }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };

    [[maybe_unused]] auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment (new GuiTestEnvironment());
}
