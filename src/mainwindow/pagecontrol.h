#pragma once

#include <QWidget>

#include <functional>

class QStackedWidget;
class QTabBar;

namespace fl {

/// A tab control whose changes can be refused before the new page shows.
///
/// Qt's tab widget shows the new page as soon as its bar moves. Here the bar
/// only asks: every way of moving it (a click, the arrow keys or the wheel on
/// the bar, a tab's mnemonic, Ctrl+Tab and Ctrl+PageUp/PageDown anywhere in
/// the control, setCurrentIndex from program code) passes pageChanging
/// first, and a refused change puts the bar back, so the page shown never
/// changed.
class PageControl : public QWidget {
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent = nullptr);

    /// Asked before the page at newIndex is shown; false refuses the change.
    /// The handler must not throw.
    void setPageChanging(std::function<bool(int newIndex)> handler);

    int addTab(QWidget* page, const QString& caption);
    int count() const;
    int currentIndex() const;
    QWidget* currentWidget() const;
    QWidget* widget(int index) const;
    int indexOf(const QWidget* page) const;
    /// The caption without its mnemonic marker.
    QString tabText(int index) const;
    QTabBar* tabBar() const { return m_bar; }

    /// Shows the page at index if pageChanging allows it; returns whether the
    /// page at index is shown afterwards.
    bool setCurrentIndex(int index);
    bool setCurrentWidget(QWidget* page);

signals:
    /// The page at index is now shown.
    void currentChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void barMoved(int index);
    bool change(int index);

    QTabBar* m_bar;
    QStackedWidget* m_stack;
    std::function<bool(int)> m_pageChanging;
    bool m_changing = false;
};

} // namespace fl
