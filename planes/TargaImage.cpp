#include "planes/TargaImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Far beyond any picture the program uses (the map is 1024 x 768 x 4 = 3 MiB); a header that
// asks for more is damaged or hostile, and is refused before anything is allocated.
constexpr int64_t maxPixelBytes = int64_t(64) * 1024 * 1024;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens a regular file for reading, and nothing else. A FIFO, a device or a folder named like a
// picture is refused without waiting: opening a FIFO for reading blocks until some writer comes,
// so the file is opened without blocking and checked on the open descriptor itself.
File openRegularFile(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return File();
    struct stat info;
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return File();
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return File(file);
}

// Reads at most `limit` bytes from the current position to the end of the file. The buffer
// grows with what is really there, so a short file that claims a large picture costs little.
std::vector<uint8_t> readUpTo(std::FILE* file, size_t limit)
{
    std::vector<uint8_t> data;
    size_t chunk = 64 * 1024;
    while (data.size() < limit) {
        const size_t start = data.size();
        const size_t want = std::min(chunk, limit - start);
        data.resize(start + want);
        const size_t got = std::fread(data.data() + start, 1, want, file);
        data.resize(start + got);
        if (got < want)
            break;
        chunk = std::max(chunk, data.size());
    }
    return data;
}

// Bytes from the current position to the end of the file, or -1 when the file cannot tell.
int64_t remainingBytes(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here)
        return -1;
    return int64_t(end) - here;
}

// Decodes run-length packets from `in` until `out` is full. False when the input ends first or
// a packet would reach past the end of `out` (the picture is then damaged; nothing is written
// past the buffer).
bool decodeRuns(const uint8_t* in, const uint8_t* inEnd, uint8_t* out, uint8_t* outEnd,
                size_t pixelBytes)
{
    while (out < outEnd) {
        if (in == inEnd)
            return false;
        const unsigned header = *in++;
        const bool run = header >= 128;
        const size_t count = run ? header - 127 : header + 1;
        const size_t bytes = count * pixelBytes;
        if (bytes > size_t(outEnd - out))
            return false;
        const size_t need = run ? pixelBytes : bytes;
        if (need > size_t(inEnd - in))
            return false;
        if (run) {
            if (pixelBytes == 4) {
                uint32_t pixel;
                std::memcpy(&pixel, in, 4);
                for (size_t i = 0; i < count; ++i, out += 4)
                    std::memcpy(out, &pixel, 4);
            } else {
                for (size_t i = 0; i < count; ++i, out += 3)
                    std::memcpy(out, in, 3);
            }
        } else {
            std::memcpy(out, in, bytes);
            out += bytes;
        }
        in += need;
    }
    return true;
}

} // namespace

TargaImage::~TargaImage()
{
    release();
}

bool TargaImage::load(const char* path)
{
    return load(path, INT64_MAX, nullptr);
}

bool TargaImage::load(const char* path, int64_t maxPixelCount, int64_t* headerPixelCount)
{
    if (headerPixelCount)
        *headerPixelCount = 0;
    // Whatever happens below, a refused picture leaves every field at its initial value, so
    // size == width x height x bytes per pixel holds both ways and callers see a 0 x 0 image.
    release();
    bitsPerPixel = 0;
    format = 0;
    width = 0;
    height = 0;
    size = 0;

    if (path == nullptr)
        return false;
    const File file = openRegularFile(path);
    if (!file)
        return false;

    uint8_t header[18];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header)
        return false;
    const unsigned idLength = header[0];
    const unsigned colourMapType = header[1];
    const unsigned imageType = header[2];
    const uint16_t headerWidth = uint16_t(header[12] | header[13] << 8);
    const uint16_t headerHeight = uint16_t(header[14] | header[15] << 8);
    const unsigned depth = header[16];
    const bool topFirst = (header[17] & 32) != 0;

    if (headerPixelCount)
        *headerPixelCount = int64_t(headerWidth) * headerHeight;
    if (int64_t(headerWidth) * headerHeight > maxPixelCount)
        return false;

    const bool runLength = imageType == 10 || imageType == 11;
    if ((imageType != 2 && imageType != 3 && !runLength) || colourMapType != 0)
        return false;
    // Only 3 and 4 bytes per pixel are read; 8- and 16-bit pictures and anything wider than
    // 32 bits are refused.
    const size_t pixelBytes = depth / 8;
    if (pixelBytes < 3 || depth > 32)
        return false;
    // An empty picture holds nothing to show.
    if (headerWidth == 0 || headerHeight == 0)
        return false;
    const int64_t total = int64_t(headerWidth) * headerHeight * int64_t(pixelBytes);
    if (total > maxPixelBytes)
        return false;

    uint8_t id[255];
    if (std::fread(id, 1, idLength, file.get()) != idLength)
        return false;

    // A file too short to fill the picture is refused before the buffer is allocated; even the
    // tightest run-length encoding spends one packet of one pixel on every 128 pixels.
    const int64_t pixelCount = int64_t(headerWidth) * headerHeight;
    const int64_t leastData =
        runLength ? (pixelCount + 127) / 128 * int64_t(pixelBytes + 1) : total;
    const int64_t available = remainingBytes(file.get());
    if (available >= 0 && available < leastData)
        return false;

    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(total)]);
    if (!buffer)
        return false;
    if (runLength) {
        // The longest possible encoding spends one packet header on every pixel.
        const std::vector<uint8_t> packed =
            readUpTo(file.get(), size_t(total) + size_t(pixelCount));
        const uint8_t* in = packed.data();
        if (!decodeRuns(in, in + packed.size(), buffer.get(), buffer.get() + total, pixelBytes))
            return false;
    } else if (std::fread(buffer.get(), 1, size_t(total), file.get()) != size_t(total)) {
        return false;
    }

    pixels = buffer.release();
    width = headerWidth;
    height = headerHeight;
    size = int32_t(total);
    if (imageType == 2 || imageType == 10) {
        bitsPerPixel = pixelBytes == 3 ? 24 : 32;
        format = pixelBytes == 3 ? 0 : 1;
    } else {
        // Grey pictures keep their bytes as read; only the 8-bit grey layout is announced.
        bitsPerPixel = 8;
        format = 2;
    }
    if (topFirst)
        flipVertical();
    swapRedBlue();
    return pixels != nullptr;
}

void TargaImage::release()
{
    delete[] pixels;
    pixels = nullptr;
}

bool TargaImage::flipVertical()
{
    if (pixels == nullptr)
        return false;
    size_t rowBytes = 0;
    if (bitsPerPixel == 32)
        rowBytes = size_t(width) * 4;
    else if (bitsPerPixel == 24)
        rowBytes = size_t(width) * 3;
    else
        return true;
    // Fields set by hand may not match the buffer; never touch bytes beyond `size`.
    if (size < 0 || rowBytes * height > size_t(size))
        return false;
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowBytes]);
    if (!row)
        return false;
    for (size_t r = 0; r < size_t(height / 2); ++r) {
        uint8_t* top = pixels + r * rowBytes;
        uint8_t* bottom = pixels + (size_t(height) - 1 - r) * rowBytes;
        std::memcpy(row.get(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row.get(), rowBytes);
    }
    return true;
}

void TargaImage::swapRedBlue()
{
    if (pixels == nullptr || size <= 0)
        return;
    size_t pixelBytes = 0;
    if (bitsPerPixel == 32)
        pixelBytes = 4;
    else if (bitsPerPixel == 24)
        pixelBytes = 3;
    else
        return;
    const size_t count = std::min(size_t(width) * height, size_t(size) / pixelBytes);
    uint8_t* p = pixels;
    if (pixelBytes == 4) {
        // whole pixels at a time, which the compiler turns into vector code
        for (size_t i = 0; i < count; ++i, p += 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            v = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
            std::memcpy(p, &v, 4);
        }
        return;
    }
    for (size_t i = 0; i < count; ++i, p += 3)
        std::swap(p[0], p[2]);
}
