/*
 * Builds message boxes and file dialogs from plain requests and checks them through their Qt
 * properties, without running a modal loop. The message boxes are also opened and closed with real
 * key presses, and the button that closed them is turned back into an answer. The conversions of
 * buttons to answers and of filter strings to Qt's name filters are tested on their own as well,
 * as tables of cases.
 */
#include "sharedwindows/qtmessages.h"

#include <QFileDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using fl::Answer;
using fl::Buttons;
using fl::MessageKind;

// One kind of message with one set of buttons, and what the box made from them must show and
// answer.
struct BoxCase {
    MessageKind kind;
    Buttons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons standardButtons;
    QMessageBox::StandardButton defaultButton;
    Answer onReturn; // the default button
    Answer onEscape; // the box closed without a choice
};

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxes, HaveTheIconButtonsAndAnswersOfTheirKind) {
    const BoxCase c = GetParam();
    const QString text =
        QStringLiteral("Recalculate 3 selected\nscenario(s) that are <b>out</b> of date?");
    auto box =
        fl::QtMessages::createBox({c.kind, QStringLiteral("Caption"), text, c.buttons}, nullptr);

    EXPECT_EQ(box->windowTitle(), "Caption");
    EXPECT_EQ(box->text(), text);
    // The text holds a tag on purpose: as plain text it appears literally, where Qt's automatic
    // detection could take it for markup.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->standardButtons(), c.standardButtons);
    // defaultButton() returns the button widget; standardButton() maps it back to the enum value
    // the case names.
    EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);

    // The keys a user presses, on the real box (opened, not executed).
    for (const auto& [key, expected] :
         {std::pair{Qt::Key_Return, c.onReturn}, std::pair{Qt::Key_Escape, c.onEscape}}) {
        // open() returns at once, where exec() would block before the key could be sent. The same
        // box is opened again for the second key.
        box->open();
        // A new spy for each key, so the count of one belongs to this closing alone.
        QSignalSpy finished(box.get(), &QDialog::finished);
        QTest::keyClick(box.get(), key);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(box->isVisible());
        // Return clicks the default button and Escape the rejecting one. With OkCancel that gives
        // Ok and then Cancel; a box with a single Ok button answers Ok both times.
        EXPECT_EQ(fl::QtMessages::answerFor(box->standardButton(box->clickedButton()), c.buttons),
                  expected)
            << "key " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageBoxes,
    ::testing::Values(BoxCase{MessageKind::Notice, Buttons::Ok, QMessageBox::NoIcon,
                              QMessageBox::Ok, QMessageBox::Ok, Answer::Ok, Answer::Ok},
                      BoxCase{MessageKind::Information, Buttons::Ok, QMessageBox::Information,
                              QMessageBox::Ok, QMessageBox::Ok, Answer::Ok, Answer::Ok},
                      BoxCase{MessageKind::Confirmation, Buttons::OkCancel, QMessageBox::Question,
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, Answer::Ok,
                              Answer::Cancel},
                      BoxCase{MessageKind::Confirmation, Buttons::YesNo, QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, Answer::Yes,
                              Answer::No},
                      BoxCase{MessageKind::Error, Buttons::Ok, QMessageBox::Critical,
                              QMessageBox::Ok, QMessageBox::Ok, Answer::Ok, Answer::Ok}));

TEST(MessageBoxes, AButtonPressedIsItsAnswerAndNoneIsTheNegativeOne) {
    using fl::QtMessages;
    EXPECT_EQ(QtMessages::answerFor(QMessageBox::Cancel, Buttons::OkCancel), Answer::Cancel);
    EXPECT_EQ(QtMessages::answerFor(QMessageBox::No, Buttons::YesNo), Answer::No);
    EXPECT_EQ(QtMessages::answerFor(QMessageBox::Yes, Buttons::YesNo), Answer::Yes);
    // With no button to go by, the set of buttons decides: Ok where it is the only choice,
    // otherwise Cancel or No, so an unanswered question never counts as consent.
    EXPECT_EQ(QtMessages::answerFor(QMessageBox::NoButton, Buttons::Ok), Answer::Ok);
    EXPECT_EQ(QtMessages::answerFor(QMessageBox::NoButton, Buttons::OkCancel), Answer::Cancel);
    EXPECT_EQ(QtMessages::answerFor(QMessageBox::NoButton, Buttons::YesNo), Answer::No);
}

TEST(MessageBoxes, BelongToTheirOwner) {
    QWidget owner;
    // Declared after the owner, so the box is destroyed first. In the other order the owner would
    // delete a child that this pointer still holds.
    auto box = fl::QtMessages::createBox({MessageKind::Error, "Error", "x", Buttons::Ok}, &owner);
    EXPECT_EQ(box->parentWidget(), &owner);
    // Having a parent does not embed the box in it; it stays a window of its own.
    EXPECT_TRUE(box->isWindow());
}

struct FilterCase {
    QString filter;
    QStringList nameFilters;
};

class FileFilters : public ::testing::TestWithParam<FilterCase> {};

// The parts between the bars are taken in pairs, a description and its patterns.
// "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)": semicolons turn into spaces, and a pattern of
// *.* turns into a plain *.
TEST_P(FileFilters, BecomeQtNameFilters) {
    EXPECT_EQ(fl::QtMessages::nameFilters(GetParam().filter), GetParam().nameFilters);
}

// The last two rows are the edge cases: a string already in Qt's form is only split at its double
// semicolons, and a trailing description without patterns is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileFilters,
    ::testing::Values(
        FilterCase{"CSV (Comma Separated)|*.csv", {"CSV (Comma Separated) (*.csv)"}},
        FilterCase{"Text|*.txt;*.csv|All files|*.*", {"Text (*.txt *.csv)", "All files (*)"}},
        FilterCase{"", {}}, FilterCase{"Images (*.png);;All (*)", {"Images (*.png)", "All (*)"}},
        FilterCase{"Orphan description|*.csv|trailing", {"Orphan description (*.csv)"}}));

TEST(FileDialogs, SaveDialogCarriesTheRequest) {
    QTemporaryDir folder;
    fl::FileRequest request;
    request.mode = fl::FileRequest::Mode::Save;
    request.title = "Export to CSV";
    request.filter = "CSV (Comma Separated)|*.csv";
    request.defaultSuffix = "csv";
    request.initialFolder = folder.path();
    request.fileName = "Results";

    auto dialog = fl::QtMessages::createFileDialog(request, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Export to CSV");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(dialog->nameFilters(), QStringList{"CSV (Comma Separated) (*.csv)"});
    EXPECT_EQ(dialog->defaultSuffix(), "csv");
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, and then the same folder has two spellings.
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));

    // The request's flag and Qt's option have opposite senses: clearing the one must set the
    // other. The request is read when a dialog is created, so the changed flag is tested on a new
    // one.
    request.confirmOverwrite = false;
    EXPECT_TRUE(fl::QtMessages::createFileDialog(request, nullptr)
                    ->testOption(QFileDialog::DontConfirmOverwrite));
}

TEST(FileDialogs, OpenDialogAsksForAnExistingFile) {
    fl::FileRequest request;
    request.mode = fl::FileRequest::Mode::Open;
    request.title = "Open";
    auto dialog = fl::QtMessages::createFileDialog(request, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    // Unlike AnyFile in the save dialog, this mode does not accept a name that does not exist yet.
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
}

} // namespace
