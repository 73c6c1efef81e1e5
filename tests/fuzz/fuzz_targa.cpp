// Feeds arbitrary bytes to the TGA reader as a file and checks what a caller relies on: either a
// refusal with every field cleared, or a buffer of exactly width x height x the file's bytes per
// pixel, all of it readable (AddressSanitizer checks the reads).

#include "planes/TargaImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

// An in-memory file, so each run costs no disk access.
int memoryFile()
{
    static const int fd = memfd_create("targa", 0);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length)
{
    const int fd = memoryFile();
    require(fd >= 0, "memory file");
    require(ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0, "rewind");
    for (size_t written = 0; written < length;) {
        const ssize_t n = write(fd, data + written, length - written);
        require(n > 0, "write");
        written += size_t(n);
    }
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);

    TargaImage image;
    const bool loaded = image.load(path);
    if (!loaded) {
        require(image.pixels == nullptr, "refused image has no pixels");
        require(image.width == 0 && image.height == 0 && image.size == 0, "refused image is 0 x 0");
        return 0;
    }

    require(length >= 18, "a loaded file holds a header");
    require(image.pixels != nullptr, "loaded image has pixels");
    require(image.width > 0 && image.height > 0, "loaded image is not empty");
    const unsigned bytesPerPixel = data[16] / 8u;
    require(bytesPerPixel == 3 || bytesPerPixel == 4, "3 or 4 bytes per pixel");
    require(image.width == (data[12] | data[13] << 8) && image.height == (data[14] | data[15] << 8),
            "size as in the header");
    require(int64_t(image.size) == int64_t(image.width) * image.height * bytesPerPixel,
            "size is width x height x bytes per pixel");
    const bool grey = image.format == 2;
    require(grey ? image.bitsPerPixel == 8 : image.bitsPerPixel == bytesPerPixel * 8,
            "bits per pixel match the format");

    unsigned sum = 0;
    for (int32_t i = 0; i < image.size; ++i)
        sum += image.pixels[i];
    // The fix-ups once more, on a loaded buffer: they must stay inside it as well.
    require(image.flipVertical(), "flip of a loaded image");
    image.swapRedBlue();
    image.release();
    require(!image.flipVertical(), "flip without pixels");
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
