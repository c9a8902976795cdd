#include "ParduneTooltipWindow.h"

//==============================================================================
void ParduneTooltipWindow::visibilityChanged()
{
    if (isVisible())
        return;

    // The X server tells the windows beneath a tip that they are uncovered, and
    // leaves the tip's picture on them until they paint. But the framework, as it
    // destroys the tip's window, waits for the server on the connection that those
    // windows share, and so reads that news into the X library's queue, which it
    // only looks at again when more data arrives on the connection: the picture
    // would stay until the next pointer move. So the windows repaint the area at
    // once, as the news would have had them do. The tip still knows where it lay.
    const auto area = getScreenBounds();
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i))
            window->repaint (window->getLocalArea (nullptr, area));
}
