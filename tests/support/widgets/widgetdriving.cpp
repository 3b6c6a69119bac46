#include "support/widgets/widgetdriving.h"

#include "core/scriptedmessages.h"
#include "widgets/db/dblookupcombobox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace fl::test {

void chooseRowWithKeyboard(DbLookupComboBox& box, int row) {
    ASSERT_GE(row, 0);
    ASSERT_LT(row, box.count());
    box.setFocus();
    while (box.currentIndex() != row) {
        const int before = box.currentIndex();
        QTest::keyClick(&box, before < row ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(box.currentIndex(), before);
    }
}

void chooseWithKeyboard(DbLookupComboBox& box, const QString& text) {
    const int row = box.findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    chooseRowWithKeyboard(box, row);
}

QStringList columnTitles(const QAbstractItemModel& model) {
    QStringList titles;
    for (int c = 0; c < model.columnCount(); ++c)
        titles.append(model.headerData(c, Qt::Horizontal).toString());
    return titles;
}

QStringList rowTexts(const QAbstractItemModel& model, int row) {
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c)
        cells.append(model.index(row, c).data().toString());
    return cells;
}

QStringList errorTexts(const ScriptedMessages& messages) {
    QStringList texts;
    for (const auto& shown : messages.shown())
        if (shown.request.kind == MessageKind::Error)
            texts.append(shown.request.text);
    return texts;
}

void boxesTakeTheFocus(ScriptedMessages& messages, QWidget& window) {
    messages.whileShown = [back = QPointer<QWidget>(&window)](const MessageRequest&) {
        QWidget box;
        box.setFocusPolicy(Qt::StrongFocus);
        box.show();
        QApplication::setActiveWindow(&box);
        box.setFocus();
        QApplication::processEvents();
        box.hide();
        // The window system gives the window back its activation a little
        // later, after the box's caller has gone on, and (as X does) the
        // focus comes back on the window's first control, not on the one
        // that had it.
        QTimer::singleShot(0, [back] {
            if (!back)
                return;
            for (QWidget* w = back->nextInFocusChain(); w && w != back; w = w->nextInFocusChain())
                if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                    w->setFocus(); // the window is not active yet: where its focus will go
                    break;
                }
            QApplication::setActiveWindow(back);
        });
    };
}

} // namespace fl::test
