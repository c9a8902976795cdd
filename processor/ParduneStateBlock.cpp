#include "ParduneStateBlock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstring>

namespace
{
    constexpr int headerSize = 8;

    int countOf (const char* text, int size, char c) noexcept
    {
        return (int) std::count (text, text + size, c);
    }

    bool contains (const char* text, int size, const char* s) noexcept
    {
        const auto length = (int) std::strlen (s);

        for (int i = 0; i + length <= size; ++i)
            if (std::memcmp (text + i, s, (size_t) length) == 0)
                return true;

        return false;
    }
}

//==============================================================================
void ParduneStateBlock::write (const juce::XmlElement& document, juce::MemoryBlock& destData)
{
    destData.reset();

    {
        juce::MemoryOutputStream out (destData, false);
        out.writeInt ((int) magicNumber);
        out.writeInt (0);
        document.writeTo (out, juce::XmlElement::TextFormat().singleLine().withoutHeader());
        out.writeByte (0);
    }

    const auto textLength = (juce::uint32) destData.getSize() - (juce::uint32) (headerSize + 1);
    const juce::uint32 littleEndianLength = juce::ByteOrder::swapIfBigEndian (textLength);
    destData.copyFrom (&littleEndianLength, 4, 4);
}

std::unique_ptr<juce::XmlElement> ParduneStateBlock::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicNumber)
        return {};

    const auto textLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (textLength <= 0)
        return {};

    // A zero byte ends the text, as it does for the framework's string reading.
    const auto available = juce::jmin (sizeInBytes - headerSize, textLength);
    const auto* text = bytes + headerSize;
    const auto textSize = (int) (std::find (text, text + available, 0) - text);

    /*  The framework's parser recurses once per level of nesting, and so do the
        element's destructor and getAllSubText, so a deep enough document runs out
        of stack however well-formed it is. Every level opens with a '<', so
        capping their number caps the depth without having to parse.
    */
    if (countOf (text, textSize, '<') > maximumMarkupCount)
        return {};

    // Entities declared in a document type declaration are expanded by the parser
    // without bound, and may refer to themselves; the plug-in never writes one.
    if (contains (text, textSize, "<!DOCTYPE"))
        return {};

    /*  When the last byte the framework is given starts a multi-byte UTF-8
        sequence, its string reading looks at up to three bytes beyond it. A copy
        of just the text with a zero byte after it keeps that reading inside
        memory we own, and leaves the bytes past the text out of it.
    */
    juce::MemoryBlock copy ((size_t) (headerSize + textSize + 1), true);
    const juce::uint32 header[] = { juce::ByteOrder::swapIfBigEndian (magicNumber),
                                    juce::ByteOrder::swapIfBigEndian ((juce::uint32) textSize) };
    copy.copyFrom (header, 0, sizeof (header));
    copy.copyFrom (text, headerSize, (size_t) textSize);

    return juce::AudioProcessor::getXmlFromBinary (copy.getData(), (int) copy.getSize());
}
