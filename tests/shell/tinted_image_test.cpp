#include "shell/app_ui/painted_items.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <ostream>

namespace {

// An icon is valid when its picture can be read: a built-in icon by its file being there, any
// other file by the image plugins reading it.
struct PictureCase
{
    const char* name;
    // A built-in address, or a file name written into a temporary folder with `contents`.
    const char* source;
    const char* contents;
    bool valid;
};

const char* const kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
                         "<path d=\"M4 4h16v16H4z\"/></svg>";

class TintedPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(TintedPictures, AreValidOnlyWhenTheirPictureCanBeRead)
{
    const PictureCase& c = GetParam();
    QUrl source;
    QTemporaryDir folder;
    if (c.contents) {
        ASSERT_TRUE(folder.isValid());
        QFile file(folder.filePath(QString::fromLatin1(c.source)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.contents);
        file.close();
        source = QUrl::fromLocalFile(file.fileName());
    } else {
        source = QUrl(QString::fromLatin1(c.source));
    }
    // Twice: the second asks the answer kept for a built-in picture.
    for (int round = 0; round < 2; ++round) {
        TintedImage image;
        image.setSource(source);
        EXPECT_EQ(image.isValid(), c.valid) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, TintedPictures, ::testing::Values(
    PictureCase{"BuiltInIcon", "qrc:/Korvanta/AppUi/icons/banknote.svg", nullptr, true},
    PictureCase{"BuiltInIconThatIsNotThere", "qrc:/Korvanta/AppUi/icons/no-such-icon.svg", nullptr, false},
    PictureCase{"BuiltInFileOfNoPictureFormat", "qrc:/Korvanta/AppUi/icons/banknote.notapicture", nullptr, false},
    PictureCase{"NoSource", "", nullptr, false},
    PictureCase{"FileThatIsAPicture", "drawn.svg", kSvg, true},
    PictureCase{"FileNamedAsAPictureThatIsNot", "broken.svg", "not a picture at all", false}),
    CaseName());

} // namespace
