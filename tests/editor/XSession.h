#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/*
    A second connection to the X server, of the test's own, through the same X
    library that the framework loads. It serves three ends:

    - On a server that no window manager has touched, atoms such as
      WM_PROTOCOLS and WM_STATE do not exist yet. The framework looks them up
      without creating them, then sets and reads window properties under atom
      None, which the server refuses with BadAtom, and the process dies. A
      window manager creates them as it starts; with none running, this does so
      before the framework first talks to the server. The connection stays open
      while the process lives: a server that loses its last client resets
      itself, and its atoms go with it.

    - It moves the pointer as another client would (a mouse, xdotool). Moved
      through the framework's own connection, the request waits unsent until
      the framework's next round trip to the server, and the motion events
      that answer it arrive during that round trip, into the X library's queue,
      where the framework does not look until more data comes. Sent from here,
      they arrive on their own and are handled at once.

    - It reads back what the screen shows, as a screenshot tool would: the
      pixels the server holds, whichever window put them there.
*/
class XSession
{
public:
    XSession();

    bool isOpen() const noexcept    { return display != nullptr; }

    /** Moves the pointer to a point of the screen. */
    void movePointerTo (juce::Point<int> screenPosition) const;

    /** The screen's pixels in this area, as an RGB image; a null image if they
        cannot be read.
    */
    juce::Image grabScreen (juce::Rectangle<int> area) const;

private:
    using WarpPointer = int (*) (void*, unsigned long, unsigned long, int, int, unsigned int, unsigned int, int, int);
    using GetImage = void* (*) (void*, unsigned long, int, int, unsigned int, unsigned int, unsigned long, int);

    void* x11 = nullptr;
    void* display = nullptr;
    unsigned long rootWindow = 0;
    WarpPointer warpPointer = nullptr;
    GetImage getImage = nullptr;
    int (*flush) (void*) = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XSession)
};

/** Made before main, so before any test makes the framework open its display. */
extern const XSession xSession;
