#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QPainter;
class QWidget;

namespace fl {

class ErrorReport;
class Messages;

/// "Save … as picture": writes what a view draws to a PNG or SVG file, the
/// one path every chart and map of the program saves its picture by.
///
/// The view paints through the painter function at its own size (its
/// widget's width and height, in its own coordinates). The saver offers:
///
/// - "Save chart as picture…" (or map): PNG or SVG, chosen by the file type,
///   at the view's size;
/// - "Save chart for print" (or map): PNG as wide as an A4 page (210 mm) at 150, 300
///   or 600 dpi, the height in the view's proportions, the drawing scaled up
///   (the resolution is written into the file).
///
/// The file dialog goes through the message seam; a failure reaches the
/// error report (or, without one, the caller). The file appears only once it
/// is complete.
class PictureSaver : public QObject {
    Q_OBJECT

public:
    enum class Format { Png, Svg };
    /// What the picture shows: it chooses the texts and the actions' names.
    enum class Subject { Chart, Map };
    using Painter = std::function<void(QPainter&)>;

    /// @p view is the widget whose size the picture takes, and the saver's
    /// parent.
    PictureSaver(Subject subject, QWidget* view, Painter painter);

    void setMessages(Messages* messages) { m_messages = messages; }
    void setErrorReport(ErrorReport* report) { m_errorReport = report; }
    /// The title written into an SVG file (empty for none).
    void setTitleOf(std::function<QString()> title) { m_titleOf = std::move(title); }
    /// The folder the file dialog starts in (the database's, as the CSV
    /// export's); without one the dialog's own choice.
    void setInitialFolderOf(std::function<QString()> folder) { m_folderOf = std::move(folder); }

    /// "Save chart as picture…" (or map).
    QAction* actSavePicture() const { return m_actSavePicture; }
    /// The print picture's action for @p dpi (150, 300 or 600); null for another.
    QAction* actSaveForPrint(int dpi) const;
    /// Adds the picture action and the "Save chart for print" (or map) menu
    /// to @p menu.
    void addToMenu(QMenu& menu) const;

    /// Writes the picture: PNG or SVG at the view's size, or (printDpi > 0,
    /// PNG only) a PNG of printSize(printDpi). Throws Error naming the file
    /// when it cannot be written.
    void save(const QString& file, Format format, int printDpi = 0) const;
    /// The pixel size of a print picture: A4 width at dpi, the height in the
    /// view's proportions.
    QSize printSize(int dpi) const;

    static constexpr double a4WidthMm = 210.0;

private:
    void askAndSave(bool forPrint, int dpi);

    Subject m_subject;
    QWidget* m_view;
    Painter m_painter;
    std::function<QString()> m_titleOf;
    std::function<QString()> m_folderOf;
    Messages* m_messages = nullptr;
    ErrorReport* m_errorReport = nullptr;
    QAction* m_actSavePicture;
    QList<QPair<int, QAction*>> m_actSaveForPrint;
};

} // namespace fl
