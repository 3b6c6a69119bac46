// The shared icon lists (every picture at both sizes, one family, distinct
// pictures) and the font substitutes for the families the windows name.
#include "sharedwindows/fontsubstitutes.h"
#include "sharedwindows/images.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using fl::ImageIndex;
using fl::ImageList;

/// How many pixels of the picture are not transparent.
int paintedPixels(const QImage& image) {
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++painted;
    return painted;
}

TEST(Images, EveryPictureIsThereAtBothSizesAndNoTwoAreAlike) {
    for (const ImageList* list : {&fl::Images16(), &fl::Images32()}) {
        const int size = list->size().width();
        EXPECT_EQ(list->count(), int(ImageIndex::Count));
        // The set starts empty for each list, so a picture is compared only with others of its own
        // size.
        QSet<QByteArray> seen;
        for (int i = 0; i < list->count(); ++i) {
            const QIcon icon = list->icon(i);
            ASSERT_FALSE(icon.isNull()) << i;
            // One fixed format makes the bytes comparable: four per pixel and no padding between
            // rows, so 1024 for a 16 by 16 picture.
            const QImage image =
                icon.pixmap(list->size()).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(image.size(), list->size()) << i;
            // Something is drawn, and not the whole square.
            const int painted = paintedPixels(image);
            // At size 16 this asks for more than 32 and fewer than 256 painted pixels, at size 32
            // for more than 128 and fewer than 1024.
            EXPECT_GT(painted, size * size / 8) << i;
            EXPECT_LT(painted, size * size) << i;
            // The array copies the pixels, so the set can keep it after the image is gone.
            const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()),
                                   image.sizeInBytes());
            EXPECT_FALSE(seen.contains(bytes)) << "picture " << i << " repeats another";
            seen.insert(bytes);
        }
        // An index just outside either end gives a null icon.
        EXPECT_TRUE(list->icon(-1).isNull());
        EXPECT_TRUE(list->icon(list->count()).isNull());
    }
}

TEST(Images, OneFamilyTheThemesOnlyWhenItHasEveryPicture) {
    bool all = true;
    for (int i = 0; i < int(ImageIndex::Count); ++i) {
        const QString name = ImageList::themeName(ImageIndex(i));
        EXPECT_FALSE(name.isEmpty()) << i;
        // A single name missing from the theme makes this false for good, and then the whole list
        // has to come from the drawings, so that two styles never mix.
        all = all && QIcon::hasThemeIcon(name);
    }
    EXPECT_EQ(ImageList::fromTheme(), all);
    if (!all) {
        // The drawings are what the list gives.
        const QImage drawn = ImageList::drawnIcon(ImageIndex::Home).pixmap(16, 16).toImage();
        const QImage listed = fl::Images16().icon(ImageIndex::Home).pixmap(16, 16).toImage();
        EXPECT_EQ(drawn, listed);
    }
}

struct FontCase {
    const char* named;
    const char* shownAs;
};

void PrintTo(const FontCase& c, std::ostream* out) {
    *out << c.named;
}

class FontSubstitutes : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontSubstitutes, TheNamedFamilyShowsInItsMetricCompatibleSubstitute) {
    const FontCase c = GetParam();
    // Stops the case here, because without the substitute installed the last check could not hold.
    ASSERT_TRUE(QFontDatabase::hasFamily(c.shownAs))
        << c.shownAs << " is not installed (scripts/debian-packages.txt)";
    // Runs once per case in the same process, so installing has to stand being repeated.
    fl::installFontSubstitutes();
    // value(0) gives an empty string when the list is empty, which fails the comparison without an
    // out-of-range access.
    EXPECT_EQ(fl::fontSubstitutesOf(c.named).value(0), c.shownAs);
    // Case is ignored here, while the last check wants the exact family name.
    EXPECT_EQ(QFont::substitute(c.named).toLower(), QString(c.shownAs).toLower());
    QFont font(c.named);
    font.setPixelSize(11);
    // QFontInfo tells which family the font matching really chose; QFont itself would only repeat
    // the name asked for.
    EXPECT_EQ(QFontInfo(font).family(), c.shownAs);
}

INSTANTIATE_TEST_SUITE_P(Families, FontSubstitutes,
                         ::testing::Values(FontCase{"Tahoma", "Liberation Sans"},
                                           FontCase{"Arial", "Liberation Sans"},
                                           FontCase{"Calibri", "Carlito"}),
                         [](const auto& info) { return std::string(info.param.named); });

TEST(FontSubstitutesOf, OtherFamiliesNeedNone) {
    EXPECT_TRUE(fl::fontSubstitutesOf("DejaVu Sans").isEmpty());
    // The lookup ignores case: the lower-case name finds the same entry as "Calibri".
    EXPECT_EQ(fl::fontSubstitutesOf("calibri").value(0), "Carlito");
}

} // namespace
