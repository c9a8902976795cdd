/*
 * Binds the X library's functions at run time and calls them through stored pointers. The
 * constructor does all the setup and assigns display only after every lookup has succeeded, so a
 * non-null display means that the function pointers can be called. The other methods test display
 * alone and otherwise do nothing or return a null image.
 */
#include "XSession.h"

#include <dlfcn.h>

// For the layout of XImage and the pixel access its own functions give; the
// X library's functions themselves are looked up at run time.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

const XSession xSession;

//==============================================================================
XSession::XSession()
{
    x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

    if (x11 == nullptr)
        return;

    const auto openDisplay = reinterpret_cast<void* (*) (const char*)> (dlsym (x11, "XOpenDisplay"));
    const auto internAtom = reinterpret_cast<unsigned long (*) (void*, const char*, int)> (dlsym (x11, "XInternAtom"));
    warpPointer = reinterpret_cast<WarpPointer> (dlsym (x11, "XWarpPointer"));
    getImage = reinterpret_cast<GetImage> (dlsym (x11, "XGetImage"));
    flush = reinterpret_cast<int (*) (void*)> (dlsym (x11, "XFlush"));
    const auto defaultRootWindow = reinterpret_cast<unsigned long (*) (void*)> (dlsym (x11, "XDefaultRootWindow"));

    if (openDisplay == nullptr || internAtom == nullptr || warpPointer == nullptr || getImage == nullptr
        || flush == nullptr || defaultRootWindow == nullptr)
        return;

    // A null name makes Xlib take the display from the DISPLAY environment variable.
    display = openDisplay (nullptr);

    if (display == nullptr)
        return;

    rootWindow = defaultRootWindow (display);

    // The final 0 is only_if_exists, so a missing atom is created; an existing one is left as it
    // is.
    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        internAtom (display, name, 0);

    flush (display);
}

void XSession::movePointerTo (juce::Point<int> screenPosition) const
{
    if (display == nullptr)
        return;

    // Source window 0 makes the move unconditional, and with the root window as destination the
    // coordinates are absolute.
    warpPointer (display, 0, rootWindow, 0, 0, 0, 0, screenPosition.x, screenPosition.y);
    // Xlib buffers requests, so without this the move could sit unsent.
    flush (display);
}

juce::Image XSession::grabScreen (juce::Rectangle<int> area) const
{
    if (display == nullptr || area.isEmpty())
        return {};

    auto* image = static_cast<XImage*> (getImage (display, rootWindow, area.getX(), area.getY(),
                                                  (unsigned int) area.getWidth(), (unsigned int) area.getHeight(),
                                                  AllPlanes, ZPixmap));

    if (image == nullptr)
        return {};

    // Each channel's mask says where its bits lie in a pixel value.
    const auto channel = [] (unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return (juce::uint8) 0;

        // Moves the mask's top bit to bit 7. Mask 0xff0000 has top bit 23, so the shift is 16 to
        // the right; the five-bit mask 0x1f has top bit 4, so the shift is -3 and a full 31
        // becomes 248.
        const auto shift = juce::findHighestSetBit ((juce::uint32) mask) - 7;
        const auto bits = pixel & mask;
        return (juce::uint8) (shift >= 0 ? bits >> shift : bits << -shift);
    };

    juce::Image grabbed (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Image::BitmapData pixels (grabbed, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            pixels.setPixelColour (x, y, juce::Colour (channel (pixel, image->red_mask),
                                                       channel (pixel, image->green_mask),
                                                       channel (pixel, image->blue_mask)));
        }
    }

    // Frees the pixel data along with the structure, so it must follow the last XGetPixel.
    XDestroyImage (image);
    return grabbed;
}
