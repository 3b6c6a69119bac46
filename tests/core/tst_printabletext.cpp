// Foreign text made safe to print: control characters as escapes, excerpts cut.
#include "core/printabletext.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapeControls, WritesEveryControlCharacterAsAnEscape) {
    struct Case {
        QString text;
        bool keepLineBreaks;
        QString printed;
    };
    const Case cases[] = {
        {"Dry year", false, "Dry year"},
        {"Umgeni \u00e9t\u00e9 \u6c34", false, "Umgeni \u00e9t\u00e9 \u6c34"},
        {"\x1b[31mRed\x1b[0m", false, "\\x1b[31mRed\\x1b[0m"},
        {"back\bspace\rreturn\x7f", false, "back\\x08space\\x0dreturn\\x7f"},
        {"two\nlines\tand a tab", false, "two\\x0alines\\x09and a tab"},
        {"two\nlines\tand a tab", true, "two\nlines\tand a tab"},
        {QString("C1 ") + QChar(0x9b) + "2J", false, "C1 \\x9b2J"},
        {QString("abc") + QChar(0x202e) + "txt.exe", false, "abc\\u202etxt.exe"},
        {QString("nul") + QChar(0) + "end", false, "nul\\x00end"},
        // Text that is escaped already stays as it is.
        {"C:\\x1b and \\u202e and \\\\", false, "C:\\x1b and \\u202e and \\\\"},
        {"a\\b", false, "a\\b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fl::escapeControls(c.text, c.keepLineBreaks), c.printed) << c.text.toStdString();
        // Escaping twice must give the same as once, which is why a backslash is not escaped
        // itself.
        EXPECT_EQ(fl::escapeControls(c.printed, c.keepLineBreaks), c.printed);
    }
}

TEST(Excerpt, IsEscapedAndCutWithTheWholeLength) {
    EXPECT_EQ(fl::excerpt("short"), "short");
    EXPECT_EQ(fl::excerpt(QString(60, 'a')), QString(60, 'a'));
    EXPECT_EQ(fl::excerpt(QString(61, 'a')), QString(60, 'a') + "… (61 characters)");
    // Limit and length both count the source text before escaping: four characters of the sequence
    // and two of the b's make six, and 4 + 100 gives 104.
    EXPECT_EQ(fl::excerpt("\x1b[2J" + QString(100, 'b'), 6), "\\x1b[2Jbb… (104 characters)");
    // A character outside the basic plane is never cut in half.
    const QString water = QString::fromUtf8("ab\xf0\x9f\x92\xa7");
    // The last character of water takes two UTF-16 units, so a cut at three would split it and is
    // moved back to two. The length counts units too: 2 + 2 + 1 = 5.
    EXPECT_EQ(fl::excerpt(water + "c", 3), "ab… (5 characters)");
}

} // namespace
