#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QMimeData;
class QTableView;

namespace fl {

/// Ctrl+C and Ctrl+A in a grid, for a spreadsheet: Ctrl+A selects every
/// cell, Ctrl+C puts the selected cells (the rows and columns that hold
/// one, in the order shown, hidden columns left out, a cell between them
/// that is not selected empty) with their column titles on the clipboard
/// twice:
///
/// - text/plain: tab-separated lines; numbers plain (no digit grouping, the
///   shortest text that reads back as the same number, never an exponent,
///   the locale's decimal separator), so that a spreadsheet in that locale reads them as numbers;
///   other cells as shown, tabs and line breaks turned into spaces;
/// - text/html: a table of the texts as shown (formatted).
///
/// A model gives a cell's value for copying in valueRole (a number, a bool
/// or a text); without one the shown text is copied.
class TableCopy : public QObject {
    Q_OBJECT

public:
    static constexpr int valueRole = Qt::UserRole + 0x4346;

    /// Installs both keys on the view; the copy goes with the view.
    static void install(QTableView* view);

    /// What Ctrl+C puts on the clipboard for the view's selection; none for
    /// an empty selection.
    static QMimeData* selection(const QTableView& view);
    /// A value as the plain text writes it.
    static QString plainText(const QVariant& value, const QString& shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TableCopy(QTableView* view);

    QTableView* m_view;
};

} // namespace fl
