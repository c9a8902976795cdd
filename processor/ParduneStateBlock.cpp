#include "ParduneStateBlock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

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

    int findDocumentElementStart (const char* text, int size) noexcept
    {
        auto startsWith = [&] (int i, const char* s)
        {
            const auto length = (int) std::strlen (s);
            return i + length <= size && std::memcmp (text + i, s, (size_t) length) == 0;
        };

        auto skipPast = [&] (int from, const char* end)
        {
            for (int i = from; i < size; ++i)
                if (startsWith (i, end))
                    return i + (int) std::strlen (end);

            return size;
        };

        for (int i = 0; i < size;)
        {
            if (juce::CharacterFunctions::isWhitespace (text[i]))  ++i;
            else if (startsWith (i, "<?"))                          i = skipPast (i + 2, "?>");
            else if (startsWith (i, "<!--"))                        i = skipPast (i + 4, "-->");
            else                                                    return i;
        }

        return size;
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

    // Inside an element, the framework's parser loops for ever on a processing
    // instruction followed by text, so they are taken only ahead of the document
    // element, where the XML declaration sits.
    const auto documentStart = findDocumentElementStart (text, textSize);

    if (contains (text + documentStart, textSize - documentStart, "<?"))
        return {};

    /*  The framework's string and parser code steps over a multi-byte UTF-8
        sequence by its first byte alone, so a sequence cut short, by the end of
        the text or by a stray byte, walks past the end of the string: only
        well-formed text is handed on.
    */
    if (! juce::CharPointer_UTF8::isValidString (text, textSize))
        return {};

    /*  The text goes on as a copy of just its bytes followed by zero bytes that
        count as part of it, so the bytes past the text stay out, and the
        parser's own overruns (a "&#x" entity at the very end steps over the
        closing zero) land on zeros inside the string it was given.
    */
    constexpr int zeroPadding = 8;
    const auto paddedSize = textSize + zeroPadding;

    juce::MemoryBlock copy ((size_t) (headerSize + paddedSize), true);
    const juce::uint32 header[] = { juce::ByteOrder::swapIfBigEndian (magicNumber),
                                    juce::ByteOrder::swapIfBigEndian ((juce::uint32) paddedSize) };
    copy.copyFrom (header, 0, sizeof (header));
    copy.copyFrom (text, headerSize, (size_t) textSize);

    return juce::AudioProcessor::getXmlFromBinary (copy.getData(), (int) copy.getSize());
}

float ParduneStateBlock::readNumber (const juce::String& text)
{
    /*  The framework adds up an exponent's digits in an int, which overflows (and
        is undefined) past nine significant digits. Such an exponent already
        means an infinity or a zero, which nine nines give as well, so every
        longer run of exponent digits is shortened to that before reading.

        The bytes go into room reserved for the whole text, so a long text costs
        time in proportion to its length (a juce::String would be reallocated at
        every character). Working on bytes is safe: every character looked at is
        ASCII, and no byte of a longer UTF-8 sequence is.
    */
    constexpr std::ptrdiff_t maxExponentDigits = 9;
    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };

    std::string safeText;
    safeText.reserve (text.getNumBytesAsUTF8());

    for (auto* p = text.toRawUTF8(); *p != 0;)
    {
        const auto c = *p++;
        safeText += c;

        if (c != 'e' && c != 'E')
            continue;

        if (*p == '+' || *p == '-')
            safeText += *p++;

        while (*p == '0')
            safeText += *p++;

        auto* digits = p;

        while (isDigit (*digits))
            ++digits;

        if (digits - p > maxExponentDigits)
        {
            safeText.append ((size_t) maxExponentDigits, '9');
            p = digits;
        }
    }

    // What juce::String::getFloatValue does, without copying the text once more.
    return (float) juce::CharPointer_UTF8 (safeText.c_str()).getDoubleValue();
}
