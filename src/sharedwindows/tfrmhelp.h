#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QTreeWidget;
class QUrl;

namespace fl {

/// The help window: the user guide, a Markdown file, drawn by Qt's own
/// Markdown reader, its pictures taken from beside it, with a table of its
/// headings at the left and a find bar (Ctrl+F; F3 and Shift+F3 find again
/// forwards and backwards, Escape closes the bar).
///
/// Links between the guide's sections (#anchor) move within the window;
/// web addresses open in the desktop's browser. A missing guide says so in
/// the window instead.
class TfrmHelp : public QWidget {
    Q_OBJECT

public:
    explicit TfrmHelp(const QString& guidePath, QWidget* parent = nullptr);

    /// Brings the heading with this anchor (userguide::anchorOf) to the top
    /// of the view and marks it in the table of contents; false, and nothing
    /// moves, for an anchor the guide has no heading for.
    bool showSection(const QString& anchor);
    /// The anchor last shown; empty at the start.
    QString section() const { return m_section; }
    /// Every heading's anchor, in the guide's order.
    QStringList sections() const { return m_order; }

    /// Finds text after (or before) the cursor, going round at the guide's
    /// end; false, with "Not found" in the find bar, when it is nowhere.
    bool find(const QString& text, bool backward = false);
    /// Shows the find bar with the focus in its field.
    void showFindBar();

    QTextBrowser* browser() const { return m_browser; }
    QTreeWidget* contents() const { return m_contents; }
    QWidget* findBar() const { return m_findBar; }
    QLineEdit* findEdit() const { return m_findEdit; }
    QLabel* notFound() const { return m_notFound; }

protected:
    void showEvent(QShowEvent* event) override;
    /// Escape closes the window, as a desktop's help window does (in the
    /// find bar it closes the bar first).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load(const QString& guidePath);
    void fitPictures(const QString& folder);
    void indexHeadings();
    void scrollToSection();
    void linkClicked(const QUrl& url);

    QTreeWidget* m_contents;
    QTextBrowser* m_browser;
    QWidget* m_findBar;
    QLineEdit* m_findEdit;
    QLabel* m_notFound;
    QHash<QString, int> m_headings; // anchor, position of its block
    QStringList m_order;
    QString m_section;
};

} // namespace fl
