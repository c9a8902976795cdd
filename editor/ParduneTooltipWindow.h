#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The tooltip window that every open editor of the process shares, through a
    juce::SharedResourcePointer: each editor owning one would have them all show
    the same tip at once. It is a window of its own on the desktop, placed and
    drawn as the framework's tooltip window is.

    When a tip goes, it has the plug-in's own windows repaint whatever of them
    lay beneath it, since on Linux they may never be told that it has gone.
*/
class ParduneTooltipWindow final  : public juce::TooltipWindow
{
public:
    //==============================================================================
    ParduneTooltipWindow() = default;
    ~ParduneTooltipWindow() override = default;

    //==============================================================================
    void visibilityChanged() override;

private:
    //==============================================================================
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParduneTooltipWindow)
};
