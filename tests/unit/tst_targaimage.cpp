/*
 * Builds small Targa files in memory, loads them through TargaImage and checks the picture that
 * results, or that a refused file leaves none. Most tests go the same way: a table row or a helper
 * supplies the bytes, loadBytes() writes them to disk and loads them, and pixelsOf() or
 * verifyRefused() examines the image. Colour pixels are expected in red, green, blue order with
 * the bottom row first, whatever order the file used.
 */
#include "TargaFiles.h"
#include "TestSupport.h"

#include "planes/TargaImage.h"

#include <QApplication>
#include <QFile>
#include <QtTest>
#include <initializer_list>

namespace {

using TargaFiles::header;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(char(value));
    return result;
}

// The same pixels as a run-length packet stream and as they stand uncompressed. A negative
// entry in `packets` is a run of that many equal pixels, a positive one a raw packet of that
// many distinct pixels.
struct Encoded
{
    QByteArray packed;
    QByteArray plain;
};

// Both forms come from one stream of pixels, so they describe the same picture. Entries must be
// -128 to -1 or 1 to 128. With 3-byte pixels, {-2, 1} gives 129 1 2 3 0 4 5 6 packed and 1 2 3 1 2
// 3 4 5 6 plain.
Encoded encode(const QList<int>& packets, int pixelBytes)
{
    Encoded result;
    // Wraps from 255 to 0, so long packets repeat values, but neighbouring pixels still differ.
    uchar next = 1;
    const auto pixel = [&] {
        QByteArray p;
        for (int i = 0; i < pixelBytes; ++i)
            p.append(char(next++));
        return p;
    };
    for (const int packet : packets) {
        if (packet < 0) {
            const QByteArray p = pixel();
            // The top bit marks a run and the low seven bits hold its length less one: 2 gives
            // 129, 128 gives 255. A raw packet leaves the top bit clear, so its header byte is 0
            // to 127.
            result.packed.append(char(128 + -packet - 1)).append(p);
            result.plain.append(p.repeated(-packet));
        } else {
            result.packed.append(char(packet - 1));
            for (int i = 0; i < packet; ++i) {
                const QByteArray p = pixel();
                result.packed.append(p);
                result.plain.append(p);
            }
        }
    }
    return result;
}

bool loadBytes(TargaImage& image, const QByteArray& file)
{
    static int serial = 0;
    const QString path =
        TestSupport::writeTempFile(QStringLiteral("image%1.tga").arg(++serial), file);
    // The array from encodeName() is a temporary that lasts until the end of this statement, so
    // its pointer stays valid while load() runs.
    return image.load(QFile::encodeName(path).constData());
}

QByteArray pixelsOf(const TargaImage& image)
{
    if (image.pixels == nullptr)
        return {};
    return QByteArray(reinterpret_cast<const char*>(image.pixels), image.size);
}

// A failed check in here returns only from this helper: the test is marked as failed, but the
// calling function goes on.
void verifyRefused(const TargaImage& image)
{
    QVERIFY(image.pixels == nullptr);
    QCOMPARE(int(image.width), 0);
    QCOMPARE(int(image.height), 0);
    QCOMPARE(image.size, 0);
}

} // namespace

// Qt Test fills a table from each slot ending in _data, then runs the slot of the same name once
// per row. The names in QFETCH must therefore match those in addColumn.
class TargaImageTest : public QObject
{
    Q_OBJECT

private slots:
    void loads_data();
    void loads();
    void runLengthMatchesUncompressed_data();
    void runLengthMatchesUncompressed();
    void refuses_data();
    void refuses();
    void truncated_data();
    void truncated();
    void sizeLimit_data();
    void sizeLimit();
    void refusedLoadClearsEarlierPicture();
    void fixUpsStayInsideBuffer();
};

void TargaImageTest::loads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("pixels");

    // Rows of 3 x 3 bytes are not a multiple of 4, so any row-length slip shows.
    QTest::newRow("uncompressed 24 bit, bottom row first")
        << bytes({0,  0,  2,  0,  0,  0,  0,  0,  0, 0, 0, 0, // no ID, no colour map, true colour
                  3,  0,  2,  0,  24, 0,                      // 3 x 2, 24 bits, bottom row first
                  1,  2,  3,  4,  5,  6,  7,  8,  9,          // bottom row: blue, green, red
                  10, 11, 12, 13, 14, 15, 16, 17, 18})        // top row
        << 3 << 2 << 24 << 0
        << bytes({3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16});

    // Bit 5 of descriptor 0x28 means top row first. The result has to start with the bottom row,
    // so the file's second row leads the expected bytes; red and blue change places and alpha
    // stays fourth.
    QTest::newRow("uncompressed 32 bit, top row first")
        << bytes({0, 0,  2,  0,  0,  0,    0,  0, 0, 0, 0, 0, // no ID, no colour map, true colour
                  2, 0,  2,  0,  32, 0x28,          // 2 x 2, 32 bits, 8 alpha bits, top first
                  1, 2,  3,  4,  5,  6,    7,  8,   // top row: blue, green, red, alpha
                  9, 10, 11, 12, 13, 14,   15, 16}) // bottom row
        << 2 << 2 << 32 << 1 << bytes({11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8});

    QTest::newRow("top row first, height 1")
        << header(2, 2, 1, 32, 0x28) + bytes({1, 2, 3, 4, 5, 6, 7, 8}) << 2 << 1 << 32 << 1
        << bytes({3, 2, 1, 4, 7, 6, 5, 8});

    // Rows 0 and 2 are exchanged and row 1 stays put, its 4 5 6 only swapped to 6 5 4.
    QTest::newRow("top row first, odd height keeps the middle row")
        << header(2, 1, 3, 24, 0x20) + bytes({1, 2, 3, /* middle */ 4, 5, 6, 7, 8, 9}) << 1 << 3
        << 24 << 0 << bytes({9, 8, 7, 6, 5, 4, 3, 2, 1});

    for (const int idLength : {1, 2, 3, 17, 255}) {
        // ID bytes that would show up as pixels if they were not skipped exactly.
        QByteArray id;
        for (int i = 0; i < idLength; ++i)
            id.append(char(0xE0 + i % 16));
        QTest::addRow("ID field of %d bytes", idLength)
            << header(2, 2, 1, 24, 0, idLength) + id + bytes({1, 2, 3, 4, 5, 6}) << 2 << 1 << 24
            << 0 << bytes({3, 2, 1, 6, 5, 4});
    }

    QTest::newRow("bytes after the pixels are ignored")
        << header(2, 1, 1, 24) + bytes({1, 2, 3}) + QByteArray(26, 'x') << 1 << 1 << 24 << 0
        << bytes({3, 2, 1});

    // The packets fill 2 + 3 + 1 = 6 pixels, exactly 3 x 2. The raw packet gives the last pixel of
    // the first row and two of the next, so unpacking must not start afresh at each row.
    QTest::newRow("run-length 24 bit")
        << header(10, 3, 2, 24) + bytes({
                                      129, 1, 2, 3,                    // run of 2
                                      2, 4, 5, 6, 7, 8, 9, 10, 11, 12, // raw 3, across the rows
                                      128, 13, 14, 15,                 // run of 1
                                  })
        << 3 << 2 << 24 << 0 << bytes({3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13});

    QTest::newRow("run-length 32 bit, top row first")
        << header(10, 2, 2, 32, 0x28) + bytes({
                                            130, 1, 2, 3, 4, // run of 3, across the rows
                                            0, 5, 6, 7, 8,   // raw 1
                                        })
        << 2 << 2 << 32 << 1 << bytes({3, 2, 1, 4, 7, 6, 5, 8, 3, 2, 1, 4, 3, 2, 1, 4});

    // Grey pictures are announced as 8 bits but keep every byte as read, neither flipped nor
    // swapped.
    QTest::newRow("grey 32 bit, top row first")
        << header(3, 1, 2, 32, 0x20) + bytes({1, 2, 3, 4, 5, 6, 7, 8}) << 1 << 2 << 8 << 2
        << bytes({1, 2, 3, 4, 5, 6, 7, 8});
    // The size counts the bytes kept, 3 x 1 x 3 = 9. Worked out from the announced 8 bits per
    // pixel it would be 3.
    QTest::newRow("grey 24 bit, run-length")
        << header(11, 3, 1, 24) + bytes({129, 1, 2, 3, 0, 4, 5, 6}) << 3 << 1 << 8 << 2
        << bytes({1, 2, 3, 1, 2, 3, 4, 5, 6});
}

void TargaImageTest::loads()
{
    QFETCH(QByteArray, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bitsPerPixel);
    QFETCH(int, format);
    QFETCH(QByteArray, pixels);

    TargaImage image;
    QVERIFY(loadBytes(image, file));
    QCOMPARE(int(image.width), width);
    QCOMPARE(int(image.height), height);
    QCOMPARE(int(image.bitsPerPixel), bitsPerPixel);
    QCOMPARE(int(image.format), format);
    // Checked before pixelsOf(), which copies this many bytes out of the buffer.
    QCOMPARE(image.size, pixels.size());
    QCOMPARE(pixelsOf(image), pixels);
}

void TargaImageTest::runLengthMatchesUncompressed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("descriptor");
    QTest::addColumn<QList<int>>("packets");

    // Packet lengths have to add up to width x height, here 128 + 1 + 128 = 257. 128 is the
    // longest packet there is and 1 the shortest.
    QTest::newRow("runs of 128 and 1") << 2 << 257 << 1 << 24 << 0 << QList<int>{-128, -1, -128};
    QTest::newRow("raw packets of 128 and 1")
        << 2 << 257 << 1 << 32 << 0 << QList<int>{128, 1, 128};
    QTest::newRow("mixed packets across rows, top first")
        << 2 << 10 << 30 << 32 << 0x28 << QList<int>{-1, 128, 1, -128, 42};
    QTest::newRow("single-pixel packets")
        << 2 << 3 << 2 << 24 << 0 << QList<int>{1, -1, 1, -1, 1, -1};
    QTest::newRow("grey") << 3 << 16 << 16 << 24 << 0 << QList<int>{-100, 128, 1, -27};
}

void TargaImageTest::runLengthMatchesUncompressed()
{
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, depth);
    QFETCH(int, descriptor);
    QFETCH(QList<int>, packets);

    const Encoded encoded = encode(packets, depth / 8);
    // Catches a table row whose packets do not fill the picture, which would otherwise look like a
    // loading error.
    QCOMPARE(encoded.plain.size(), width * height * (depth / 8));
    TargaImage plain;
    QVERIFY(loadBytes(plain, header(type, width, height, depth, descriptor) + encoded.plain));
    TargaImage packed;
    // Adding 8 turns an uncompressed type into its run-length partner, 2 into 10 and 3 into 11.
    // The two pictures are only compared with each other; loads() is what pins down the swap and
    // the flip.
    QVERIFY(loadBytes(packed, header(type + 8, width, height, depth, descriptor) + encoded.packed));
    QCOMPARE(packed.width, plain.width);
    QCOMPARE(packed.height, plain.height);
    QCOMPARE(packed.bitsPerPixel, plain.bitsPerPixel);
    QCOMPARE(packed.format, plain.format);
    QCOMPARE(pixelsOf(packed), pixelsOf(plain));
}

void TargaImageTest::refuses_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("empty file") << QByteArray();
    // Rows about the type or depth carry complete pixel data, so that a short file cannot be the
    // reason for the refusal.
    QTest::newRow("8-bit grey") << header(3, 2, 1, 8) + bytes({1, 2});
    QTest::newRow("16-bit true colour") << header(2, 1, 1, 16) + bytes({1, 2});
    QTest::newRow("colour-mapped") << bytes({0, 1, 1, // no ID, colour map, colour-mapped image
                                             0, 0, 2, 0, 24,    // map entries 0 to 1, 24 bits each
                                             0, 0, 0, 0,        // origin
                                             1, 0, 1, 0, 8,  0, // 1 x 1, 8-bit indices
                                             1, 2, 3, 4, 5,  6, // the map
                                             1});
    QTest::newRow("colour map on a true-colour image")
        << bytes({0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3});
    QTest::newRow("colour-mapped run-length") << header(9, 1, 1, 24) + bytes({128, 1, 2, 3});
    QTest::newRow("no image data") << header(0, 1, 1, 24) + bytes({1, 2, 3});
    QTest::newRow("depth 40") << header(2, 1, 1, 40) + bytes({1, 2, 3, 4, 5});
    QTest::newRow("depth 64") << header(2, 1, 1, 64) + QByteArray(8, 'x');
    QTest::newRow("run-length depth 48") << header(10, 1, 1, 48) + bytes({128, 1, 2, 3, 4, 5, 6});
    QTest::newRow("width 0") << header(2, 0, 4, 32);
    QTest::newRow("height 0") << header(10, 4, 0, 32);
    // 65535 x 65535 x 4 is 17,179,344,900 bytes, which does not fit in 32 bits; a wrapped product
    // could pass for a smaller size.
    QTest::newRow("65535 x 65535, header only") << header(2, 65535, 65535, 32);
    QTest::newRow("run-length 65535 x 65535")
        << header(10, 65535, 65535, 24) + bytes({255, 1, 2, 3});
    QTest::newRow("pixels end mid-row") << header(2, 2, 2, 24) + QByteArray(11, 'x');
    QTest::newRow("ID field longer than the file") << header(2, 1, 1, 24, 0, 10) + bytes({1, 2, 3});
    QTest::newRow("run packet past the end") << header(10, 2, 1, 24) + bytes({130, 1, 2, 3});
    // Header byte 2 means 3 pixels and all nine bytes are there, so it is the 2-pixel picture that
    // runs out, not the file.
    QTest::newRow("raw packet past the end")
        << header(10, 2, 1, 24) + bytes({2, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // 254 is a run of 127, which leaves one pixel free. The run of 128 after it starts inside the
    // picture and ends 127 pixels beyond it.
    QTest::newRow("run of 128 over the last pixel")
        << header(10, 128, 1, 32) + bytes({254, 1, 2, 3, 4, 255, 5, 6, 7, 8});
    QTest::newRow("packets end early") << header(10, 2, 1, 24) + bytes({128, 1, 2, 3});
    QTest::newRow("run pixel cut short") << header(10, 2, 1, 32) + bytes({129, 1, 2, 3});
    QTest::newRow("raw pixels cut short") << header(10, 2, 1, 24) + bytes({1, 1, 2, 3, 4, 5});
}

void TargaImageTest::refuses()
{
    QFETCH(QByteArray, file);
    TargaImage image;
    QVERIFY(!loadBytes(image, file));
    verifyRefused(image);
}

// Neither file has a byte to spare: 2 x 2 x 4 = 16 pixel bytes in one, packets for exactly 3
// pixels in the other. Every shorter prefix must therefore be refused.
void TargaImageTest::truncated_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("uncompressed with ID")
        << header(2, 2, 2, 32, 0x28, 3) + bytes({7, 7, 7}) + QByteArray(16, 'p');
    QTest::newRow("run-length with ID")
        << header(10, 3, 1, 24, 0, 2) +
               bytes({7, 7, /* run 2 */ 129, 1, 2, 3, /* raw 1 */ 0, 4, 5, 6});
}

void TargaImageTest::truncated()
{
    QFETCH(QByteArray, file);
    TargaImage whole;
    QVERIFY(loadBytes(whole, file));
    // Cut at every header byte, inside the ID field, between packets and inside pixels.
    for (int length = 0; length < file.size(); ++length) {
        TargaImage image;
        QVERIFY2(!loadBytes(image, file.left(length)), qPrintable(QString::number(length)));
        verifyRefused(image);
    }
}

void TargaImageTest::sizeLimit_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("accepted");
    // 4096 x 4096 x 4 bytes is exactly 64 MiB, the most a picture may hold.
    QTest::newRow("at the limit") << 4096 << true;
    QTest::newRow("one row over") << 4097 << false;
}

void TargaImageTest::sizeLimit()
{
    QFETCH(int, height);
    QFETCH(bool, accepted);
    // Complete run-length data, so only the size can be the reason for a refusal.
    const QByteArray run = bytes({255, 1, 2, 3, 4});
    TargaImage image;
    // 4096 / 128 = 32 packets of 5 bytes fill a row, so at the limit a file of about 655 kB
    // unpacks to 67,108,864 bytes.
    QCOMPARE(loadBytes(image, header(10, 4096, height, 32) + run.repeated(4096 / 128 * height)),
             accepted);
    if (accepted)
        QCOMPARE(image.size, 4096 * height * 4);
    else
        verifyRefused(image);
}

void TargaImageTest::refusedLoadClearsEarlierPicture()
{
    // One object serves all the loads, since the point is that a refusal also removes what an
    // earlier load left behind.
    TargaImage image;
    QVERIFY(loadBytes(image, header(2, 1, 1, 24) + bytes({1, 2, 3})));
    QVERIFY(!loadBytes(image, header(2, 1, 1, 16) + bytes({1, 2})));
    verifyRefused(image);
    QVERIFY(!image.load("no/such/file.tga"));
    QVERIFY(!image.load(nullptr));
    verifyRefused(image);
}

void TargaImageTest::fixUpsStayInsideBuffer()
{
    // Fields changed by hand so that they promise more rows than the buffer holds.
    TargaImage image;
    QVERIFY(loadBytes(image, header(2, 2, 1, 32) + bytes({1, 2, 3, 4, 5, 6, 7, 8})));
    // Three rows of 2 x 4 bytes would need 24 and the buffer holds 8, so the flip has to refuse.
    image.height = 3;
    QVERIFY(!image.flipVertical());
    // Loading had already turned the pixels into 3 2 1 4 7 6 5 8. This second swap covers just the
    // 8 bytes held and restores the file's order, hence the expected 1 to 8.
    image.swapRedBlue();
    QCOMPARE(pixelsOf(image), bytes({1, 2, 3, 4, 5, 6, 7, 8}));

    // With no buffer left, the flip reports failure and the swap must return without touching
    // memory.
    image.release();
    QVERIFY(!image.flipVertical());
    image.swapRedBlue();
}

PLEXIMA_TEST_MAIN(TargaImageTest)
#include "tst_targaimage.moc"
