#include "mainwindow/pagecontrol.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace fl {

PageControl::PageControl(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
    , m_stack(new QStackedWidget(this)) {
    m_bar->setDrawBase(true);
    m_bar->setExpanding(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_stack, 1);
    m_stack->setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(m_bar);
    connect(m_bar, &QTabBar::currentChanged, this, &PageControl::barMoved);
}

void PageControl::setPageChanging(std::function<bool(int)> handler) {
    m_pageChanging = std::move(handler);
}

int PageControl::addTab(QWidget* page, const QString& caption) {
    const QSignalBlocker quiet(m_bar);
    m_stack->addWidget(page);
    const int index = m_bar->addTab(caption);
    // The first page is shown without asking: there was none before.
    m_bar->setCurrentIndex(m_stack->currentIndex());
    return index;
}

int PageControl::count() const {
    return m_bar->count();
}

int PageControl::currentIndex() const {
    return m_stack->currentIndex();
}

QWidget* PageControl::currentWidget() const {
    return m_stack->currentWidget();
}

QWidget* PageControl::widget(int index) const {
    return m_stack->widget(index);
}

int PageControl::indexOf(const QWidget* page) const {
    return m_stack->indexOf(const_cast<QWidget*>(page));
}

QString PageControl::tabText(int index) const {
    QString text = m_bar->tabText(index);
    // "&&" stands for a shown "&".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

bool PageControl::setCurrentIndex(int index) {
    if (index < 0 || index >= count())
        return false;
    if (index == currentIndex())
        return true;
    const bool shown = change(index);
    const QSignalBlocker quiet(m_bar);
    m_bar->setCurrentIndex(currentIndex());
    return shown;
}

bool PageControl::setCurrentWidget(QWidget* page) {
    return setCurrentIndex(indexOf(page));
}

void PageControl::barMoved(int index) {
    // The bar moved by itself (mouse, keys, mnemonic). It goes back to the
    // page shown while the change is asked for, so that a warning shown by
    // the question stands over the tab still current, and follows the page
    // once the change is allowed.
    {
        const QSignalBlocker quiet(m_bar);
        m_bar->setCurrentIndex(currentIndex());
    }
    if (index >= 0 && index != currentIndex())
        change(index);
    const QSignalBlocker quiet(m_bar);
    m_bar->setCurrentIndex(currentIndex());
}

bool PageControl::change(int index) {
    // A handler's message box runs an event loop; a second change meanwhile
    // is refused rather than nested.
    if (m_changing)
        return false;
    {
        const QScopedValueRollback guard(m_changing, true);
        if (m_pageChanging && !m_pageChanging(index))
            return false;
    }
    m_stack->setCurrentIndex(index);
    emit currentChanged(index);
    return true;
}

void PageControl::keyPressEvent(QKeyEvent* event) {
    // What Qt's tab widget does with these keys, through the rule.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int step = 0;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown))
        step = 1;
    else if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp))
        step = -1;
    if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier))
        step = ctrl ? -1 : 0;
    if (step == 0 || count() < 2) {
        event->ignore();
        return;
    }
    int index = currentIndex();
    for (int tried = 0; tried < count(); ++tried) {
        index = (index + step + count()) % count();
        if (m_bar->isTabEnabled(index) && m_bar->isTabVisible(index)) {
            setCurrentIndex(index);
            break;
        }
    }
    event->accept();
}

} // namespace fl
