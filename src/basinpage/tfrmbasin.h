#pragma once

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace fl {

class Connection;
class ErrorReport;
class Messages;
class ProgressFactory;
class TdmIrrigation;
class TfrmBasinProblems;

/// The basin box of the System tab, for an active administrator:
/// "Export basin…" writes the database's basin into a chosen folder (with
/// its map files where the basin has its own), and on a database without a
/// basin "Import basin…" checks a chosen folder with the progress window and
/// stores it; the problems of a refused import (and the warnings of one
/// that was stored) are listed in a window that stays open. After an import
/// the reference-data module reads every table again and basinImported()
/// tells the main window.
class TfrmBasin : public QWidget {
    Q_OBJECT

public:
    TfrmBasin(TdmIrrigation& irrigation, Messages& messages, ErrorReport& errorReport,
              ProgressFactory& progress, QWidget* parent = nullptr);
    ~TfrmBasin() override;

    /// The System tab became current: shown for an active administrator,
    /// with the import offered only while the database holds no basin.
    void pageBroughtForward();

    /// At the start: an information box telling the user how a basin gets
    /// in when the database holds none.
    void tellWhenNoBasin();

    /// Whether the database holds no basin.
    bool basinIsEmpty() const;

    QPushButton* btnExport() const { return m_btnExport; }
    QPushButton* btnImport() const { return m_btnImport; }
    QLabel* lbState() const { return m_lbState; }
    /// The problem list of the last import; null before one with problems.
    TfrmBasinProblems* problemsWindow() const;

    void btnExportClick();
    void btnImportClick();

signals:
    /// A basin was imported: every page is to show it.
    void basinImported();

private:
    void showProblems(const QString& heading, const QStringList& errors,
                      const QStringList& warnings, qint64 errorCount, qint64 warningCount);
    Connection& connection() const;
    QString startFolder() const;

    TdmIrrigation& m_irrigation;
    Messages& m_messages;
    ErrorReport& m_errorReport;
    ProgressFactory& m_progress;

    QGroupBox* m_gbBasin;
    QLabel* m_lbState;
    QPushButton* m_btnExport;
    QPushButton* m_btnImport;
    QPointer<TfrmBasinProblems> m_problems;
};

} // namespace fl
