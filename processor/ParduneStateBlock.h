#pragma once

#include <juce_core/juce_core.h>

#include <memory>

//==============================================================================
/**
    The bytes a host keeps for the plug-in: a little-endian magic number "VC2!",
    the length of the XML text that follows, the text on one line without a
    declaration, and a closing zero byte.

    Reading goes through the framework's own unwrapping and parser, after checks
    that keep it inside the bytes given and within a bounded stack.
*/
struct ParduneStateBlock
{
    /** 0x21324356, stored as the bytes 56 43 32 21. */
    static constexpr juce::uint32 magicNumber = 0x21324356;

    /** Texts with more '<' characters than this are refused rather than parsed;
        the plug-in's own documents hold twelve.
    */
    static constexpr int maximumMarkupCount = 1024;

    /** Replaces whatever destData held with the block for this document. */
    static void write (const juce::XmlElement& document, juce::MemoryBlock& destData);

    /** Returns the document a block holds, or nothing if the block is refused or
        its text does not parse. Never reads outside the sizeInBytes bytes given.
    */
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);

    /** The number at the start of an element's text, as juce::String::getFloatValue
        reads it, narrowed to float.
    */
    static float readNumber (const juce::String& text);
};
