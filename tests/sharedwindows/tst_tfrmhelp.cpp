// The help window on the program's own user guide, F1 through the help desk,
// and the About box with its licences.
#include "sharedwindows/helpdesk.h"
#include "sharedwindows/helpsections.h"
#include "sharedwindows/tdgabout.h"
#include "sharedwindows/tfrmhelp.h"
#include "sharedwindows/userguide.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the user guide window, the choice of a guide section for a window, the F1 key and the
// About box. Many of the tests load the guide from the path compiled in as FL_USER_GUIDE, so a
// changed heading, link or picture there can fail them with no change in the code. Section names
// tie the parts together: they are derived from headings, chosen from the name of a window or its
// shown page, and passed to the help window, which scrolls to them.
const QString guide = QStringLiteral(FL_USER_GUIDE);

// Reads the file again on each call. A failed open is recorded as a test failure but does not stop
// the test, and the caller then gets an empty text.
QString guideText() {
    QFile file(guide);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << guide.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST(UserGuide, AnchorsAreTheHeadingsAsTheGuideLinksThem) {
    // Capitals become small letters, spaces become hyphens and brackets are dropped, so "(System
    // tab)" ends as system-tab.
    EXPECT_EQ(fl::userguide::anchorOf("Your account (System tab)"), "your-account-system-tab");
    EXPECT_EQ(fl::userguide::anchorOf("Scenarios: the tree, inheriting and locking"),
              "scenarios-the-tree-inheriting-and-locking");
    // The outer spaces are trimmed before the inner ones become hyphens, otherwise the anchor
    // would begin and end with a hyphen.
    EXPECT_EQ(fl::userguide::anchorOf("  Help and About "), "help-and-about");
    // The plus sign is dropped with no hyphen in its place, so Ctrl+C ends as ctrlc.
    EXPECT_EQ(fl::userguide::anchorOf("Copying to a spreadsheet: Ctrl+C"),
              "copying-to-a-spreadsheet-ctrlc");
}

TEST(UserGuide, EveryLinkAndEverySectionTheProgramOpensIsAHeading) {
    fl::TfrmHelp help(guide);
    const QStringList headings = help.sections();
    ASSERT_GT(headings.size(), 10);
    // Every heading is in the contents: the sections at the top, the
    // subsections ("### ") under them.
    const qsizetype subsections =
        guideText().count(QRegularExpression(QStringLiteral("(?m)^### ")));
    // The tree counts only its outer rows here, so the subsections are added from the raw text: 12
    // sections with 30 subsections would need 42 headings.
    EXPECT_EQ(help.contents()->topLevelItemCount() + subsections, headings.size());
    // Captures the target of a link within the guide, such as leaving from "](#leaving)". A link
    // to another file has no # straight after the bracket and is passed over.
    const QRegularExpression link(QStringLiteral(R"(\]\(#([^)]+)\))"));
    for (auto it = link.globalMatch(guideText()); it.hasNext();) {
        const QString anchor = it.next().captured(1);
        EXPECT_TRUE(headings.contains(anchor)) << "link #" << anchor.toStdString();
    }
    for (const QString& section : fl::helpsections::all())
        EXPECT_TRUE(headings.contains(section)) << "section " << section.toStdString();
}

TEST(UserGuide, EveryPictureIsFoundBesideTheGuideAndFitsTheWindow) {
    fl::TfrmHelp help(guide);
    int pictures = 0;
    for (QTextBlock block = help.browser()->document()->begin(); block.isValid();
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat picture = it.fragment().charFormat().toImageFormat();
            // A fragment of ordinary text gives an invalid image format, so only pictures are
            // counted and checked.
            if (!picture.isValid())
                continue;
            ++pictures;
            const QVariant image =
                help.browser()->loadResource(QTextDocument::ImageResource, QUrl(picture.name()));
            // The resource may come as an image, a pixmap or raw bytes, so a picture counts as
            // missing only when all three are empty.
            EXPECT_FALSE(image.value<QImage>().isNull() && image.value<QPixmap>().isNull() &&
                         image.toByteArray().isEmpty())
                << picture.name().toStdString();
            // This is the width set in the document, not that of the loaded image. A picture with
            // no width set gives 0 and passes.
            EXPECT_LE(picture.width(), 720) << picture.name().toStdString();
        }
    // Without a lower bound the test would pass on a guide in which no picture was recognised,
    // since the loop would check nothing.
    EXPECT_GE(pictures, 20);
}

TEST(TfrmHelp, ShowsASectionAtTheTopAndRefusesAnUnknownOne) {
    fl::TfrmHelp help(guide);
    help.show();
    // The scroll positions below depend on the text being laid out at the window's real size, so
    // the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_FALSE(help.showSection("no-such-section"));
    EXPECT_EQ(help.browser()->verticalScrollBar()->value(), 0);
    ASSERT_TRUE(help.showSection("irrigation-data"));
    EXPECT_EQ(help.section(), "irrigation-data");
    EXPECT_GT(help.browser()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(help.contents()->currentItem()->text(0), "Irrigation data");
    EXPECT_EQ(help.browser()->textCursor().block().text(), "Irrigation data");

    // A click on the table of contents goes there too, as does a link.
    QTreeWidgetItem* home = help.contents()->findItems("The Home tab", Qt::MatchExactly)[0];
    // Emits the tree's own signal, which runs the window's handler without working out where the
    // row lies on screen.
    help.contents()->itemClicked(home, 0);
    EXPECT_EQ(help.section(), "the-home-tab");
    emit help.browser()->anchorClicked(QUrl("#leaving"));
    EXPECT_EQ(help.section(), "leaving");
}

TEST(TfrmHelp, CtrlFFindsForwardsBackwardsAndRoundTheEnd) {
    fl::TfrmHelp help(guide);
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    // A widget has the focus only in the active window, so the window is made active by hand
    // before the focus is checked.
    QApplication::setActiveWindow(&help);
    EXPECT_FALSE(help.findBar()->isVisible());
    QTest::keyClick(help.browser(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(help.findBar()->isVisible());
    EXPECT_TRUE(help.findEdit()->hasFocus());

    QTest::keyClicks(help.findEdit(), "Leaving");
    QTest::keyClick(help.findEdit(), Qt::Key_Return);
    const int first = help.browser()->textCursor().position();
    EXPECT_EQ(help.browser()->textCursor().selectedText(), "Leaving");
    QTest::keyClick(help.findEdit(), Qt::Key_Return);
    const int second = help.browser()->textCursor().position();
    EXPECT_NE(second, first);
    // Backwards from the second comes the first again; past the last match
    // the search goes round to the first.
    EXPECT_TRUE(help.find("Leaving", true));
    // Two matches cannot share a cursor position, so an equal position means the same match is
    // selected again.
    EXPECT_EQ(help.browser()->textCursor().position(), first);
    const qsizetype matches = help.browser()->toPlainText().count("Leaving");
    ASSERT_GE(matches, 2);
    // The cursor starts on the first match. With three matches the calls reach the second, the
    // third and then the first, so as many calls as matches end where they began.
    for (qsizetype i = 0; i < matches; ++i)
        ASSERT_TRUE(help.find("Leaving"));
    EXPECT_EQ(help.browser()->textCursor().position(), first) << "went round";
    EXPECT_FALSE(help.notFound()->isVisible());

    EXPECT_FALSE(help.find("xyzzy plugh"));
    EXPECT_TRUE(help.notFound()->isVisible());
    QTest::keyClick(help.findEdit(), Qt::Key_Escape);
    EXPECT_FALSE(help.findBar()->isVisible());
}

// Escape in the find bar closes the bar; outside it, the window.
TEST(TfrmHelp, EscapeClosesTheFindBarThenTheWindow) {
    fl::TfrmHelp help(guide);
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    QApplication::setActiveWindow(&help);
    help.showFindBar();
    QTest::keyClick(help.findEdit(), Qt::Key_Escape);
    EXPECT_FALSE(help.findBar()->isVisible());
    EXPECT_TRUE(help.isVisible());
    QTest::keyClick(help.browser(), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

TEST(TfrmHelp, AMissingGuideSaysWhereItWasLookedFor) {
    const QString missing = QDir::temp().filePath("no-guide-here/user-guide.md");
    fl::TfrmHelp help(missing);
    // The window still opens without its guide and shows the full path in place of the text.
    EXPECT_EQ(help.browser()->toPlainText(),
              QString("The user guide is not installed: %1 is missing.").arg(missing));
    EXPECT_TRUE(help.sections().isEmpty());
}

TEST(TfrmHelp, TheInstalledGuideLiesInShareDocBesideBin) {
    EXPECT_EQ(fl::userguide::installedPath("/opt/furrowline/bin"),
              "/opt/furrowline/share/doc/furrowline/user-guide.md");
}

// A window like the main window: nested tab sheets by name, one shown.
struct PagedWindow {
    // Each sheet gets a field named after it, such as tsMapsField. tsHome is hidden before the
    // window is shown, which leaves tsMaps as the page in front.
    PagedWindow() {
        auto* layout = new QVBoxLayout(&window);
        for (const char* name : {"tsHome", "tsMaps"}) {
            auto* sheet = new QWidget(&window);
            sheet->setObjectName(name);
            layout->addWidget(sheet);
            auto* field = new QLineEdit(sheet);
            field->setObjectName(QString(name) + "Field");
        }
        window.findChild<QWidget*>("tsHome")->hide();
        window.show();
    }
    // Finds a sheet as well as a field, and gives null for a name that no child has.
    QWidget* field(const char* name) { return window.findChild<QWidget*>(name); }
    // Owns the layout, sheets and fields through Qt's parent relation, so they go with it and
    // nothing is deleted by hand.
    QWidget window;
};

TEST(HelpSections, TheShownPageGivesTheSectionAndAMessageBoxItsParents) {
    PagedWindow paged;
    EXPECT_EQ(fl::helpsections::forWindow(&paged.window), "maps");
    paged.window.findChild<QWidget*>("tsHome")->show();
    paged.window.findChild<QWidget*>("tsMaps")->hide();
    // Asked from a field inside a sheet instead of from the window, the lookup still gives that
    // sheet's section.
    EXPECT_EQ(fl::helpsections::forWindow(paged.field("tsHomeField")), "the-home-tab");

    QDialog box(&paged.window); // no name of its own: its parent's
    box.show();
    EXPECT_EQ(fl::helpsections::forWindow(&box), "the-home-tab");
    QDialog editor(&paged.window);
    editor.setObjectName("dgScenarioEdit");
    editor.show();
    // The dialog's own name comes before its parent's page, which would have given the-home-tab.
    EXPECT_EQ(fl::helpsections::forWindow(&editor), "changing-a-scenario");
    QWidget stray;
    // With no name and no parent there is nothing to go by, and the result is an empty text.
    EXPECT_EQ(fl::helpsections::forWindow(&stray), "");
}

TEST(HelpDesk, F1OpensTheGuideAtTheSectionInFrontAndInAModalDialogOverIt) {
    fl::HelpDesk desk(guide);
    // As a filter on the application, the desk sees the key press whichever widget it is sent to.
    qApp->installEventFilter(&desk);
    PagedWindow paged;
    QApplication::setActiveWindow(&paged.window);
    QWidget* field = paged.field("tsMapsField");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    auto* help = qApp->findChild<fl::TfrmHelp*>(); // none: top-level windows are no children
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<fl::TfrmHelp*>(top); window && window->isVisible())
            help = window;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->section(), "maps");
    EXPECT_EQ(help->parentWidget(), nullptr) << "one help window beside the program";
    EXPECT_EQ(desk.open("the-home-tab"), help) << "the same window again";

    // While a modal dialog runs, its own help window, which is not blocked.
    QDialog editor(&paged.window);
    editor.setObjectName("dgCropMix");
    auto* edit = new QLineEdit(&editor);
    // Has to come before show(), because a change of modality does not take effect on a window
    // already visible.
    editor.setModal(true);
    editor.show();
    QApplication::setActiveWindow(&editor);
    ASSERT_EQ(QApplication::activeModalWidget(), &editor);
    QTest::keyClick(edit, Qt::Key_F1);
    // Being a child of the dialog keeps this window usable, as Qt does not block the windows that
    // belong to a modal dialog.
    auto* own = editor.findChild<fl::TfrmHelp*>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->section(), "alternative-crop-mixes-and-their-totals");
    EXPECT_TRUE(own->isVisible());
    // Closing deletes this window, so closed ones do not pile up as hidden children while the
    // dialog stays open.
    EXPECT_TRUE(own->testAttribute(Qt::WA_DeleteOnClose));
    qApp->removeEventFilter(&desk);
}

TEST(TdgAbout, ShowsVersionsTheDatabaseAndEveryComponentsLicence) {
    fl::TdgAbout about("SQLite file /data/basin.db");
    EXPECT_EQ(about.windowTitle(), "About Halvorn Irrigation");
    const QString facts = about.lbFacts()->text();
    EXPECT_TRUE(facts.contains("Halvorn Irrigation"));
    // qVersion() gives the Qt version the program is running with, which can differ from the one
    // it was built against.
    EXPECT_TRUE(facts.contains(QString::fromLatin1(qVersion())));
    EXPECT_TRUE(facts.contains("SQLite file /data/basin.db"));
    EXPECT_TRUE(facts.contains("Build:"));

    const QList<fl::TdgAbout::Component> components = fl::TdgAbout::components();
    // The loop below uses one row number for both the list and the components, so their counts
    // must agree before it starts.
    ASSERT_EQ(about.lbComponents()->count(), components.size());
    QStringList names;
    for (const auto& component : components)
        names.append(component.name);
    for (const char* needed : {"Qt", "Qt Charts", "libsodium", "SQLite", "libpq", "Natural Earth"})
        EXPECT_TRUE(names.join('\n').contains(needed)) << needed;
    // These stand in the order of components(), because markers[row] is looked for in the licence
    // of that row. A component added or moved there needs the same change here.
    const QStringList markers{"GNU LESSER GENERAL PUBLIC LICENSE",
                              "GNU GENERAL PUBLIC LICENSE",
                              "ISC",
                              "public-domain",
                              "PostgreSQL",
                              "public domain"};
    for (int row = 0; row < components.size(); ++row) {
        // Selecting the row is what fills the licence box, so the text is read only afterwards.
        about.lbComponents()->setCurrentRow(row);
        const QString text = about.mmLicence()->toPlainText();
        // The length tells a full licence text from a bare name or an empty box.
        EXPECT_GT(text.size(), 500) << components[row].name.toStdString();
        EXPECT_TRUE(text.contains(markers[row])) << components[row].name.toStdString();
    }
}

} // namespace
