#include "SkinImageFile.h"

#include "SkinImageDecoder.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    class FileDescriptor
    {
    public:
        explicit FileDescriptor (int fd)  : descriptor (fd) {}
        ~FileDescriptor()                 { if (descriptor >= 0) ::close (descriptor); }

        const int descriptor;

        JUCE_DECLARE_NON_COPYABLE (FileDescriptor)
    };

    bool isRegularFile (const struct stat& info)
    {
        return S_ISREG (info.st_mode);
    }
}

//==============================================================================
SkinImageFile::SkinImageFile (const juce::File& f)
    : file (f)
{
}

juce::Image SkinImageFile::load() const
{
    const auto hashCode = file.hashCode64();
    auto image = juce::ImageCache::getFromHashCode (hashCode);

    if (image.isNull())
    {
        image = SkinImageDecoder::decode (readBytes());
        juce::ImageCache::addImageToCache (image, hashCode);
    }

    return image;
}

// Opening a named pipe waits for a writer, and opening a device may do more than
// read it, so nothing but a regular file is opened; the open itself does not wait,
// and the file opened is checked again, in case another took its place.
juce::MemoryBlock SkinImageFile::readBytes() const
{
    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat info {};

    if (::stat (path, &info) != 0 || ! isRegularFile (info) || info.st_size > maxBytes)
        return {};

    const FileDescriptor fd (::open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));

    if (fd.descriptor < 0 || ::fstat (fd.descriptor, &info) != 0 || ! isRegularFile (info) || info.st_size > maxBytes)
        return {};

    // One byte more than the file holds, to see its end. Reading stops one byte
    // past the limit, so a file that grows after its size was asked cannot be
    // read whole either.
    juce::MemoryBlock bytes ((size_t) info.st_size + 1);
    size_t numBytes = 0;

    for (;;)
    {
        if (numBytes == bytes.getSize())
        {
            if ((juce::int64) numBytes > maxBytes)
                return {};

            bytes.setSize ((size_t) juce::jmin (maxBytes + 1, (juce::int64) numBytes * 2));
        }

        const auto numRead = ::read (fd.descriptor, bytes.begin() + numBytes, bytes.getSize() - numBytes);

        if (numRead < 0 && errno != EINTR)
            return {};

        if (numRead == 0)
        {
            bytes.setSize (numBytes);
            return bytes;
        }

        numBytes += (size_t) juce::jmax ((ssize_t) 0, numRead);
    }
}
