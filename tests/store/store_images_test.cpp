// The store's pictures from picked files: read by content in every format the store accepts,
// turned upright by EXIF, refused above 12 MiB or 50 megapixels, cropped at the right origin
// (coloured bands show a wrong one), walked down the ladder to 260,000 bytes, and read back
// from their data URIs, damaged ones included, decoded once for the views.
#include "store/rules/store_images.h"
#include "store/store_image_provider.h"
#include "support/named_case.h"
#include "support/temp_folder.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

// Each test builds its source pictures in code, encodes them to bytes, writes them to a temporary
// folder and hands the path to the store's image functions, so no sample files are needed. Results
// come back as data URIs, which the helpers decode again to check sizes and pixels. Parameterised
// suites derived from the fixture cover crops, colour bands, formats and URIs, while single tests
// cover limits, the quality ladder and EXIF. The tests share no state of their own apart from the
// image cache, a process-wide instance, so its test measures differences and not totals.
class StoreImages : public TempFolderTest
{
protected:
    // Returns the full path for the function under test. The QFile closes when this helper
    // returns, so the bytes are flushed before a caller reads the file. The check on opening is an
    // EXPECT because gtest's ASSERT macros do not compile in a function that returns a value.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }
    // The caller names the format, so the bytes do not depend on a file extension. A negative
    // quality leaves the writer's own default in place, which suits PNG sources where pixels must
    // survive exactly.
    static QByteArray encoded(const QImage& image, const char* format, int quality = -1)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (quality >= 0)
            writer.setQuality(quality);
        EXPECT_TRUE(writer.write(image)) << format << " " << writer.errorString().toStdString();
        return bytes;
    }
    // Red outside `keep`, green inside it: a crop at the wrong origin shows red at an edge.
    static QImage banded(QSize size, QRect keep)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(220, 0, 0));
        QPainter painter(&image);
        painter.fillRect(keep, QColor(0, 200, 0));
        return image;
    }
    // An unreadable URI gives a null image, whose size is 0 by 0, so a size comparison in the
    // calling test fails plainly and nothing dereferences an empty optional.
    static QImage decodedUri(const QString& dataUri)
    {
        const std::optional<QByteArray> bytes = onlineStoreImageBytes(dataUri);
        return bytes ? QImage::fromData(*bytes) : QImage();
    }
    // The thresholds leave room for JPEG loss: the kept band is painted with green 200 and red 0,
    // the part to be cut away with red 220 and green 0, so a slightly shifted colour still falls
    // on the right side.
    static bool isGreen(QRgb pixel) { return qGreen(pixel) > 150 && qRed(pixel) < 60; }
};

// --- crops ------------------------------------------------------------------------------------

struct CropCase : NamedCase
{
    bool banner;
    QSize source;
    // The expected rectangle as x, y, width and height. An empty one means that no crop is
    // possible for this source.
    QRect crop;
};

class StoreImageCrop : public StoreImages, public ::testing::WithParamInterface<CropCase>
{
};

// Banners are 16 to 7 and products square. For a 1000 by 1000 source the banner height is 1000 * 7
// / 16 = 437.5, rounded to 438, and the top is (1000 - 438) / 2 = 281.
TEST_P(StoreImageCrop, IsCentredAtItsRoundedOrigin)
{
    const CropCase& c = GetParam();
    EXPECT_EQ(c.banner ? onlineStoreBannerCrop(c.source) : onlineStoreProductCrop(c.source), c.crop);
}

// The small cases sit on either side of rounding to nothing: a width of 1 gives a height of
// 0.4375, which rounds to 0 and an empty crop, while a width of 2 gives 0.875, which rounds to 1.
// ProductOddWidth fixes the origin's rounding: (1001 - 1000) / 2 = 0.5 becomes 1, not 0.
INSTANTIATE_TEST_SUITE_P(Crops, StoreImageCrop,
                         ::testing::Values(CropCase{{"BannerSquare"}, true, {1000, 1000}, {0, 281, 1000, 438}},
                                           CropCase{{"BannerWide"}, true, {4000, 1000}, {857, 0, 2286, 1000}},
                                           CropCase{{"BannerTall"}, true, {700, 2000}, {0, 847, 700, 306}},
                                           CropCase{{"BannerExact"}, true, {1600, 700}, {0, 0, 1600, 700}},
                                           CropCase{{"BannerOnePixelWide"}, true, {1, 200}, {}},
                                           CropCase{{"BannerTwoByOne"}, true, {2, 1}, {0, 0, 2, 1}},
                                           CropCase{{"ProductLandscape"}, false, {300, 200}, {50, 0, 200, 200}},
                                           CropCase{{"ProductOddWidth"}, false, {1001, 1000}, {1, 0, 1000, 1000}},
                                           CropCase{{"ProductEmpty"}, false, {0, 10}, {}}),
                         CaseName());

// The whole road from a file: the band that must survive fills the output edge to edge.
struct BandCase : NamedCase
{
    bool banner;
    QSize source;
    // Painted green in the source. It equals the crop expected for the same size in the crop
    // cases, so any red left in the output means that the cut was misplaced.
    QRect keep;
    QSize output;
};

class StoreImageBands : public StoreImages, public ::testing::WithParamInterface<BandCase>
{
};

// The source is a PNG, so its band edges are sharp before the crop. Four points near the middle of
// each output edge are sampled, three pixels in, which leaves a small margin for the blending that
// scaling and JPEG cause along a border.
TEST_P(StoreImageBands, KeepOnlyTheCentredPart)
{
    const BandCase& c = GetParam();
    const QString file = write(QStringLiteral("picked.png"), encoded(banded(c.source, c.keep), "png"));
    const QString uri = c.banner ? buildOnlineStoreBannerImageDataUri(file) : buildOnlineStoreProductImageDataUri(file);
    ASSERT_TRUE(uri.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    const QImage out = decodedUri(uri);
    ASSERT_EQ(out.size(), c.output);
    for (const QPoint at : {QPoint(3, out.height() / 2), QPoint(out.width() - 4, out.height() / 2), QPoint(out.width() / 2, 3),
                            QPoint(out.width() / 2, out.height() - 4)})
        EXPECT_TRUE(isGreen(out.pixel(at))) << at.x() << "," << at.y() << " is " << std::hex << out.pixel(at);
}

// The output size is fixed whatever the source measures: 700 by 306 is enlarged to 1280 by 560,
// and a 200 pixel square to 900 by 900.
INSTANTIATE_TEST_SUITE_P(
    Bands, StoreImageBands,
    ::testing::Values(BandCase{{"BannerSquare"}, true, {1000, 1000}, {0, 281, 1000, 438}, {1280, 560}},
                      BandCase{{"BannerWide"}, true, {4000, 1000}, {857, 0, 2286, 1000}, {1280, 560}},
                      BandCase{{"BannerTall"}, true, {700, 2000}, {0, 847, 700, 306}, {1280, 560}},
                      BandCase{{"ProductEnlarged"}, false, {300, 200}, {50, 0, 200, 200}, {900, 900}}),
    CaseName());

// A file can be a valid picture and still yield no banner. At 1 by 40 the 16 to 7 crop has a
// height that rounds to 0, so the builder must return an empty string, while 2 by 1 still leaves
// one row to enlarge.
TEST_F(StoreImages, BannerOnePixelWideIsReadableYetGivesNoBannerAndTwoByOneIsEnlarged)
{
    const QString thin = write(QStringLiteral("thin.png"), encoded(banded({1, 40}, {0, 0, 1, 40}), "png"));
    EXPECT_TRUE(validateOnlineStoreProductImage(thin));
    EXPECT_TRUE(buildOnlineStoreBannerImageDataUri(thin).isEmpty());
    const QString tiny = write(QStringLiteral("tiny.png"), encoded(banded({2, 1}, {0, 0, 2, 1}), "png"));
    EXPECT_EQ(decodedUri(buildOnlineStoreBannerImageDataUri(tiny)).size(), QSize(1280, 560));
}

// The minimum is inclusive and holds for both sides: 512 by 511 is refused although its width
// suffices. The last check shows that the refusal comes from the size rule, since the same file
// can be read and measured.
TEST_F(StoreImages, CategoryTakesExactly512AndKeepsItsSize)
{
    const QString exact = write(QStringLiteral("exact.png"), encoded(banded({512, 512}, {0, 0, 512, 512}), "png"));
    EXPECT_EQ(decodedUri(buildOnlineStoreCategoryImageDataUri(exact)).size(), QSize(512, 512));
    const QString shortOne = write(QStringLiteral("short.png"), encoded(banded({512, 511}, {0, 0, 512, 511}), "png"));
    EXPECT_TRUE(buildOnlineStoreCategoryImageDataUri(shortOne).isEmpty());
    EXPECT_EQ(onlineStoreSourceImageDimensions(shortOne), QSize(512, 511));
}

// --- the ladder -------------------------------------------------------------------------------

TEST_F(StoreImages, TheByteLimitIncludes260000AndRefuses260001)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<int> asked;
    // 260,001 bytes at the first step, 260,000 at the second: the second is taken.
    const auto sized = [&asked](const QImage&, int quality) {
        // Recording the quality before choosing the size lets the list double as a call counter:
        // it holds one entry during the first call, which returns the oversized result.
        asked.push_back(quality);
        return QByteArray(asked.size() == 1 ? 260001 : 260000, 'x');
    };
    const QString uri = runOnlineStoreImageLadder(image, onlineStoreCategoryImageSteps(), sized);
    // Two entries show that the walk stopped at the first result that fits and did not go on to
    // lower qualities.
    EXPECT_EQ(asked, (std::vector<int>{86, 80}));
    ASSERT_TRUE(onlineStoreImageBytes(uri));
    EXPECT_EQ(onlineStoreImageBytes(uri)->size(), 260000);
    // An encoder that always fails, or always overflows, gives no picture.
    EXPECT_TRUE(runOnlineStoreImageLadder(image, onlineStoreCategoryImageSteps(), [](const QImage&, int) { return QByteArray(); })
                    .isEmpty());
    EXPECT_TRUE(runOnlineStoreImageLadder(image, onlineStoreProductImageSteps(),
                                          [](const QImage&, int) { return QByteArray(260001, 'x'); })
                    .isEmpty());
}

// The source is already 16 to 7, so no cropping interferes and the size of the result tells which
// step was taken.
TEST_F(StoreImages, ANoisyBannerWalksDownTheLadderToWhatFits)
{
    QImage noise(1600, 700, QImage::Format_RGB32);
    // A fixed seed gives the same noise on each run, so the encoded sizes do not vary from one run
    // to the next.
    QRandomGenerator random(68);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = 0xFF000000u | random.generate();
    }
    // Noise does not compress: the first step is too large.
    ASSERT_GT(encodeOnlineStoreJpeg(noise.scaled(1280, 560), 82).size(), kMaxOnlineStoreImageBytes);
    const QString uri = onlineStoreBannerDataUri(noise);
    ASSERT_FALSE(uri.isEmpty());
    const std::optional<QByteArray> bytes = onlineStoreImageBytes(uri);
    ASSERT_TRUE(bytes);
    EXPECT_LE(bytes->size(), kMaxOnlineStoreImageBytes);
    const QSize size = QImage::fromData(*bytes).size();
    // 1280 by 560 is left out because that step was just shown to overflow. The heights follow the
    // banner ratio: 1080 * 7 / 16 = 472.5, rounded to 473, then 420 for a width of 960 and 350 for
    // 800. Which of the three fits may depend on the JPEG encoder, so each is accepted.
    EXPECT_TRUE(size == QSize(1080, 473) || size == QSize(960, 420) || size == QSize(800, 350)) << size.width();
}

// --- reading the source -----------------------------------------------------------------------

struct FormatCase : NamedCase
{
    const char* format;
};

class StoreImageFormats : public StoreImages, public ::testing::WithParamInterface<FormatCase>
{
};

// The .txt name gives a reader no help, so the dimensions can come back right only if the format
// is found from the bytes. Width and height differ, which would also expose a swap.
TEST_P(StoreImageFormats, AreReadByContentWhateverTheFileIsCalled)
{
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(QColor(15, 118, 110));
    const QString file = write(QStringLiteral("picked.txt"), encoded(image, GetParam().format));
    EXPECT_EQ(onlineStoreSourceImageDimensions(file), QSize(64, 40));
}

INSTANTIATE_TEST_SUITE_P(Formats, StoreImageFormats,
                         ::testing::Values(FormatCase{{"Jpeg"}, "jpeg"}, FormatCase{{"Png"}, "png"}, FormatCase{{"Bmp"}, "bmp"},
                                           FormatCase{{"Webp"}, "webp"}, FormatCase{{"Tiff"}, "tiff"}),
                         CaseName());

TEST_F(StoreImages, AGifIsReadToo)
{
    // The smallest GIF there is (Qt writes none): one white pixel.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c000000000100010000020244"
                                               "01003b");
    EXPECT_EQ(onlineStoreSourceImageDimensions(write(QStringLiteral("one.gif"), gif)), QSize(1, 1));
}

TEST_F(StoreImages, ExifOrientationIsAppliedBeforeMeasuringAndCropping)
{
    QImage stored(400, 300, QImage::Format_RGB32);
    stored.fill(Qt::gray);
    QByteArray jpeg = encoded(stored, "jpeg", 90);
    // An APP1 segment right after the start marker: Exif, a big-endian TIFF header and one
    // entry, orientation 6 (the camera was turned a quarter clockwise).
    const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "011200030000000100060000" "00000000");
    // The length 6 is given explicitly because the marker ends in two zero bytes, at which a plain
    // C string would stop.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1 = QByteArray::fromHex("ffe1");
    // The segment length is big-endian and counts its own two bytes but not the marker. Here the
    // payload is 6 + 26 = 32 bytes, so the value is 34, written as 0x00 and 0x22.
    app1.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF)).append(payload);
    // Offset 2 is just past the two-byte start marker.
    jpeg.insert(2, app1);
    const QString file = write(QStringLiteral("sideways.jpg"), jpeg);
    // The stored 400 by 300 pixels are reported as 300 by 400, the size after the quarter turn.
    EXPECT_EQ(onlineStoreSourceImageDimensions(file), QSize(300, 400));
    // Upright it is portrait: the product square is its full width.
    EXPECT_EQ(onlineStoreProductCrop(QSize(300, 400)), QRect(0, 50, 300, 300));
}

// The limit is inclusive: 12 * 1024 * 1024 = 12,582,912 bytes are read, and one byte more is
// refused. Empty, missing, non-picture and blank-path inputs must also come back as a refusal.
TEST_F(StoreImages, SourcesAboveTwelveMebibytesAreRefusedBeforeDecoding)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // A JPEG decoder stops at its end marker: the padding only makes the file as large as asked.
    QByteArray padded = encoded(image, "jpeg", 80);
    padded.append(QByteArray(kMaxOnlineStoreSourceBytes - padded.size(), '\0'));
    ASSERT_EQ(padded.size(), 12582912);
    EXPECT_EQ(onlineStoreSourceImageDimensions(write(QStringLiteral("limit.jpg"), padded)), QSize(32, 32));
    padded.append('\0');
    EXPECT_FALSE(onlineStoreSourceImageDimensions(write(QStringLiteral("over.jpg"), padded)));
    EXPECT_FALSE(onlineStoreSourceImageDimensions(write(QStringLiteral("empty.jpg"), QByteArray())));
    EXPECT_FALSE(onlineStoreSourceImageDimensions(path(QStringLiteral("missing.jpg"))));
    EXPECT_FALSE(validateOnlineStoreProductImage(write(QStringLiteral("text.jpg"), "not a picture at all")));
    EXPECT_FALSE(validateOnlineStoreProductImage(QStringLiteral("   ")));
}

// 8000 * 6400 is 51.2 million pixels, just above the limit, yet takes about 6.4 MB at one bit
// each. 6000 * 4000 is 24 million and passes, which shows that the one-bit format is not the cause
// of the refusal.
TEST_F(StoreImages, APictureDeclaringMoreThanFiftyMegapixelsIsRefused)
{
    // One bit a pixel: small on disk and in memory, huge in its header.
    QImage over(8000, 6400, QImage::Format_Mono);
    over.fill(0);
    EXPECT_FALSE(decodeOnlineStoreSourceImage(write(QStringLiteral("over.png"), encoded(over, "png"))));
    QImage under(6000, 4000, QImage::Format_Mono);
    under.fill(0);
    EXPECT_EQ(onlineStoreSourceImageDimensions(write(QStringLiteral("under.png"), encoded(under, "png"))), QSize(6000, 4000));
}

// --- data URIs back to pictures -----------------------------------------------------------------

struct UriCase : NamedCase
{
    QString uri;
    bool readable;
};

class StoreImageUri : public StoreImages, public ::testing::WithParamInterface<UriCase>
{
};

// This checks the parsing step alone: a readable URI has to yield some bytes, not a picture that
// decodes, so the positive cases can be short fragments.
TEST_P(StoreImageUri, GivesBytesOnlyForAWellFormedDataUri)
{
    EXPECT_EQ(onlineStoreImageBytes(GetParam().uri).has_value(), GetParam().readable);
}

// The blanks around the Standard case show that the text is trimmed first. NotAnImage carries
// valid base64, so its media type is what rules it out, and an empty payload counts as unreadable,
// not as zero bytes.
INSTANTIATE_TEST_SUITE_P(Uris, StoreImageUri,
                         ::testing::Values(UriCase{{"Standard"}, QStringLiteral(" data:image/jpeg;base64,/9j/4AAQ "), true},
                                           UriCase{{"OtherMediaType"}, QStringLiteral("data:image/png;base64,iVBORw=="), true},
                                           UriCase{{"NothingAfterComma"}, QStringLiteral("data:image/jpeg;base64,"), false},
                                           UriCase{{"NoComma"}, QStringLiteral("data:image/jpeg;base64"), false},
                                           UriCase{{"UpperCasePrefix"}, QStringLiteral("DATA:image/jpeg;base64,/9j/"), false},
                                           UriCase{{"NotAnImage"}, QStringLiteral("data:text/plain;base64,aGk="), false},
                                           UriCase{{"DamagedBase64"}, QStringLiteral("data:image/jpeg;base64,@@@!"), false},
                                           UriCase{{"NonLatin"}, QStringLiteral("data:image/jpeg;base64,صورة"), false},
                                           UriCase{{"Empty"}, QString(), false}),
                         CaseName());

TEST_F(StoreImages, TheViewsDecodeAPictureOnceAndADamagedOneGivesNoImage)
{
    OnlineStoreImageCache& cache = OnlineStoreImageCache::instance();
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString uri = encodeOnlineStoreJpegDataUri(image);
    const QString url = cache.urlFor(uri);
    ASSERT_TRUE(url.startsWith(QStringLiteral("image://storeimage/")));
    // The cache is asked by key, which is the last path segment of the URL.
    const QString key = url.section(QLatin1Char('/'), -1);
    // The count runs for the life of the process, so the checks below compare with this starting
    // value.
    const int before = cache.decodeCount();
    EXPECT_EQ(cache.image(key).size(), QSize(40, 40));
    // A rebuilt row asks again, through a copy of the same text or a new text of it.
    EXPECT_EQ(cache.urlFor(QString(uri)), url);
    // The round trip through UTF-8 makes a string with its own storage, so an equal URL shows that
    // the key depends on the content and not on a shared buffer.
    EXPECT_EQ(cache.urlFor(QString::fromUtf8(uri.toUtf8())), url);
    EXPECT_EQ(cache.image(key).size(), QSize(40, 40));
    EXPECT_EQ(cache.decodeCount(), before + 1);

    const QString damaged = cache.urlFor(QStringLiteral("data:image/jpeg;base64,AAAAAAAA"));
    const QString damagedKey = damaged.section(QLatin1Char('/'), -1);
    EXPECT_TRUE(cache.image(damagedKey).isNull());
    EXPECT_TRUE(cache.image(damagedKey).isNull());
    // Two requests for the damaged picture add one decode, so a failure is remembered just as a
    // success is.
    EXPECT_EQ(cache.decodeCount(), before + 2);
    EXPECT_TRUE(cache.urlFor(QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(cache.image(QStringLiteral("unknown")).isNull());
}

} // namespace
