#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace fl {

class TfrmHelp;

/// Opens the user guide: F1 anywhere in the program (installed as the
/// application's event filter) opens it at the section of the window, page
/// or dialog in front (helpsections::forWindow); the Help button of the
/// System tab calls open.
///
/// One help window serves the program and stays open beside it. While a
/// modal dialog runs, every other window is blocked, so F1 there opens a
/// help window of the dialog's own, which goes when it is closed.
class HelpDesk : public QObject {
    Q_OBJECT

public:
    explicit HelpDesk(const QString& guidePath, QObject* parent = nullptr);
    ~HelpDesk() override;

    /// Shows the guide at a section (its start for an empty or unknown one),
    /// for the window from; returns the help window shown.
    TfrmHelp* open(const QString& section, QWidget* from = nullptr);
    /// Shows the guide at the section of the window from.
    TfrmHelp* openFor(QWidget* from);

    QString guidePath() const { return m_guidePath; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_guidePath;
    QPointer<TfrmHelp> m_window;
};

} // namespace fl
