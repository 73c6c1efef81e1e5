// Loading a 1024 x 768 picture, the size of the map, against just reading the file's bytes into
// memory: what the reader adds on top of the read (row flip, channel swap, run decoding).

#include "Benchmark.h"

#include "../tests/TargaFiles.h"

#include "planes/TargaImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int width = 1024;
constexpr int height = 768;

// Top row first, so the flip runs too.
QByteArray header(int type)
{
    return TargaFiles::header(type, width, height, 32, 0x28);
}

// Flat areas with edges, as in a map: long runs broken by short raw stretches.
uint32_t pixelAt(int x, int y)
{
    // Cells are 97 x 61 pixels, and the first two columns and rows of each are edge. Edge colours
    // grow by 31 per pixel, so neighbours there differ and cannot form a run. Both colour terms
    // stay below 2^24 (at most 44,752 and 0xCD1154), which leaves the top byte at 0xFF; a larger
    // picture or factor must keep to that.
    const int region = (x / 97 + y / 61) % 5;
    const bool edge = x % 97 < 2 || y % 61 < 2;
    return edge ? 0xFF000000u | uint32_t(x * 31 + y * 17)
                : 0xFF000000u | uint32_t(region * 0x334455);
}

QByteArray uncompressed()
{
    QByteArray file = header(2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixelAt(x, y);
            file.append(reinterpret_cast<const char*>(&p), 4);
        }
    return file;
}

// Packs each row by itself, so no packet crosses a row end. A cell in an ordinary row becomes a
// raw packet of its 2 edge pixels (9 bytes) and a run of 95 (5 bytes): 14 bytes in place of 388.
QByteArray runLength()
{
    QByteArray file = header(10);
    std::vector<uint32_t> line(width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            line[x] = pixelAt(x, y);
        int x = 0;
        while (x < width) {
            int run = 1;
            while (x + run < width && run < 128 && line[x + run] == line[x])
                ++run;
            if (run > 1) {
                // A set high bit marks a run and the low seven bits hold its length less one, so 2
                // to 128 pixels give 129 to 255; the run of 95 gives 222.
                file.append(char(127 + run));
                file.append(reinterpret_cast<const char*>(&line[x]), 4);
                x += run;
                continue;
            }
            int raw = 1;
            // Looks one pixel ahead, to stop in front of a pixel that begins a run. The last pixel
            // of a row has no successor and is taken as raw. A row that is all edge fills eight
            // packets of 128.
            while (x + raw < width && raw < 128 &&
                   (x + raw + 1 >= width || line[x + raw] != line[x + raw + 1]))
                ++raw;
            file.append(char(raw - 1));
            file.append(reinterpret_cast<const char*>(&line[x]), raw * 4);
            x += raw;
        }
    }
    return file;
}

QByteArray write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    // Encoded for the file system, because fopen and the image loader are given plain char paths.
    return QFile::encodeName(path);
}

// Median of the runs, in microseconds.
double timeOf(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < 60; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 60 runs this is the upper of the two middle values; a few slow runs cannot move it far.
    return times[times.size() / 2];
}

void benchTarga()
{
    QTemporaryDir dir;
    const QByteArray plainPath = write(dir, "plain.tga", uncompressed());
    const QByteArray packedPath = write(dir, "packed.tga", runLength());

    const double read = timeOf([&] {
        // Allocated inside the timed work, so the baseline also pays for getting and zeroing its
        // memory. The 18 bytes are the Targa header in front of the pixels.
        std::vector<char> bytes(size_t(width) * height * 4 + 18);
        if (std::FILE* file = std::fopen(plainPath.constData(), "rb")) {
            const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
            if (got != bytes.size())
                std::printf("short read\n");
        }
    });
    const auto loadTime = [](const QByteArray& path) {
        return timeOf([&] {
            // A new image for each run, so no load can reuse the memory of the one before, and
            // freeing it is timed too.
            TargaImage image;
            if (!image.load(path.constData()))
                std::printf("load failed\n");
        });
    };
    const double plain = loadTime(plainPath);
    const double packed = loadTime(packedPath);

    std::printf("read file bytes        %8.0f us\n", read);
    std::printf("load uncompressed      %8.0f us\n", plain);
    std::printf("load run-length        %8.0f us\n", packed);
    // Only the uncompressed load enters the ratio, since the baseline reads that same file; the
    // run-length time is just printed.
    Benchmark::reportRatio("targa_load", plain / read);
}

} // namespace

PLEXIMA_BENCHMARK("targa_load", false, benchTarga);
