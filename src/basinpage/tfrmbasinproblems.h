#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace fl {

/// The problems of a basin import, one a line, in a window that stays open
/// beside the program (not modal) so that the user can mend the files with
/// the list in view; the list can be selected and copied, or copied whole
/// with "Copy list".
class TfrmBasinProblems : public QDialog {
    Q_OBJECT

public:
    explicit TfrmBasinProblems(QWidget* parent = nullptr);

    /// Shows a heading and the lines.
    void setProblems(const QString& heading, const QStringList& lines);

    QString heading() const;
    QString listText() const;
    QPushButton* btnCopy() const { return m_btnCopy; }

private:
    void btnCopyClick();

    QLabel* m_lbHeading;
    QPlainTextEdit* m_list;
    QPushButton* m_btnCopy;
};

} // namespace fl
