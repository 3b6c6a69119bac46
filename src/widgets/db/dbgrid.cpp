#include "widgets/db/dbgrid.h"

#include "core/error.h"
#include "core/messages.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "widgets/db/datacontroltexts.h"
#include "widgets/db/griddelegate.h"
#include "widgets/table/columnfit.h"
#include "widgets/table/elidedtips.h"
#include "widgets/table/tablecopy.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace fl {

DbGrid::DbGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new DataSetModel(this))
    , m_delegate(new GridDelegate(this))
    , m_link(new DataLink(this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // Uniform rows keep a grid over many rows fast to scroll.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("\u25B6")) + 12);
    horizontalHeader()->setDefaultSectionSize(defaultColumnWidth);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ElidedTips::install(this, horizontalHeader());
    TableCopy::install(this); // Ctrl+C and Ctrl+A, for a spreadsheet
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (!m_fitting)
            m_sizedByUser.insert(column);
    });

    connect(m_model, &DataSetModel::columnsRebuilt, this, &DbGrid::applyColumnWidths);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DbGrid::rememberColumnWidths);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        restoreColumnWidths();
        followDataSet();
    });
    connect(qApp, &QApplication::focusChanged, this, &DbGrid::focusChanged);

    connect(m_link, &DataLink::dataSetChanged, this, [this] { m_insertTouched = false; });
    connect(m_link, &DataLink::currentRowMoved, this, &DbGrid::followDataSet);
    connect(m_link, &DataLink::rowsChanged, this, &DbGrid::followDataSet);
    // What an open cell editor holds belongs to the row being stored.
    connect(m_link, &DataLink::aboutToPost, this, &DbGrid::commitOpenEditor);
    connect(m_link, &DataLink::stateChanged, this, [this](DataSetState state) {
        if (state != DataSetState::Insert)
            m_insertTouched = false;
        if (!dataSet()->isEditing())
            discardOpenEditor(); // cancelled or stored elsewhere
    });
    connect(m_link, &DataLink::fieldChanged, this, [this] {
        if (dataSet()->state() == DataSetState::Insert)
            m_insertTouched = true;
    });
    // The first keystroke in a cell puts the row in edit state, as typing
    // into any bound control does.
    connect(m_delegate, &GridDelegate::editRefused, this, &DbGrid::refuseEdit);
    connect(m_delegate, &GridDelegate::editorChanged, this, [this] {
        m_guard.run(datacontroltexts::editingARow, [this] {
            if (DataSet* ds = dataSet(); ds && ds->isActive() && !ds->isEditing() && canEdit())
                ds->edit();
        });
    });
}

void DbGrid::setErrorReport(ErrorReport* report) {
    m_guard.setErrorReport(report);
    m_model->setErrorReport(report);
    m_link->setErrorReport(report);
}

DbGrid::~DbGrid() {
    // The widget's own teardown moves the focus; nothing of this grid may
    // answer that any more.
    disconnect(qApp, nullptr, this, nullptr);
    m_link->detach();
}

void DbGrid::setDataSource(DataSource* source) {
    m_model->setDataSource(source);
    m_link->setDataSource(source);
    applyColumnWidths();
    followDataSet();
}

DataSource* DbGrid::dataSource() const {
    return m_model->dataSource();
}

DataSet* DbGrid::dataSet() const {
    return m_model->dataSet();
}

void DbGrid::setColumns(const QList<GridColumn>& columns) {
    m_model->setColumns(columns);
}

void DbGrid::setReadOnly(bool readOnly) {
    m_model->setReadOnly(readOnly);
    if (readOnly)
        discardOpenEditor();
}

bool DbGrid::isReadOnly() const {
    return m_model->isReadOnly();
}

void DbGrid::setShowTitles(bool show) {
    horizontalHeader()->setVisible(show);
}

void DbGrid::setRowIndicator(bool show) {
    verticalHeader()->setVisible(show);
}

void DbGrid::setRowSelect(bool rowSelect) {
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows
                                   : QAbstractItemView::SelectItems);
}

void DbGrid::setMultiSelect(bool multiSelect) {
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
}

QList<int> DbGrid::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void DbGrid::setRowColours(std::function<RowColours(int row)> colours) {
    m_model->setRowColours(std::move(colours));
}

void DbGrid::applyColumnWidths() {
    // A designed width is the least a column gets: its title and values
    // (up to a limit) show whole.
    const QScopedValueRollback fitting(m_fitting, true);
    m_sizedByUser.clear();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int width = m_model->column(c).width;
        horizontalHeader()->resizeSection(
            c, ColumnFit::width(*this, c, width > 0 ? width : defaultColumnWidth));
    }
    m_widthsBeforeReset.clear();
}

void DbGrid::rememberColumnWidths() {
    m_widthsBeforeReset.clear();
    for (int c = 0; c < horizontalHeader()->count(); ++c)
        m_widthsBeforeReset.append(horizontalHeader()->sectionSize(c));
}

void DbGrid::restoreColumnWidths() {
    // A reset of the rows keeps the widths the user gave the columns; the
    // others follow the new rows' values, never narrower than they were.
    if (m_widthsBeforeReset.size() != m_model->columnCount())
        return;
    const QScopedValueRollback fitting(m_fitting, true);
    for (int c = 0; c < m_widthsBeforeReset.size(); ++c)
        horizontalHeader()->resizeSection(
            c, m_sizedByUser.contains(c) ? m_widthsBeforeReset[c]
                                         : ColumnFit::width(*this, c, m_widthsBeforeReset[c]));
}

void DbGrid::followDataSet() {
    DataSet* ds = dataSet();
    if (!ds || !ds->isActive() || ds->controlsDisabled())
        return;
    const int row = ds->currentRow();
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    if (currentIndex().isValid() && currentIndex().row() == row)
        return;
    // An editor still open belongs to the row that was left; it was stored
    // (or cancelled) by the move.
    discardOpenEditor();
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    showCurrentCell(row, column);
    scrollTo(m_model->index(row, column));
}

void DbGrid::showCurrentCell(int row, int column) {
    const QScopedValueRollback following(m_following, true);
    // With several rows selectable the user's selection stays as it is.
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::NoUpdate;
    if (selectionMode() != QAbstractItemView::ExtendedSelection) {
        flags = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
    }
    selectionModel()->setCurrentIndex(m_model->index(row, column), flags);
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Commits an open editor to the row it belongs to, still the current one.
    QTableView::currentChanged(current, previous);
    if (m_following || !current.isValid())
        return;
    if (m_refusedEditor) {
        // The text left behind was refused: its cell stays the current one.
        const QModelIndex cell = m_delegate->openIndex();
        QTimer::singleShot(0, this, [this, cell = QPersistentModelIndex(cell)] {
            if (cell.isValid() && m_refusedEditor)
                showCurrentCell(cell.row(), cell.column());
        });
        return;
    }
    DataSet* ds = dataSet();
    if (!ds || !ds->isActive() || current.row() == ds->currentRow())
        return;
    bool moved = false;
    try {
        // Stores the pending edit of the row left.
        moved = m_guard.run(datacontroltexts::storingTheRow, [&] { ds->moveTo(current.row()); });
    } catch (...) {
        restoreCurrentCell();
        throw;
    }
    if (!moved)
        restoreCurrentCell();
}

// The row could not be left: show where the data set stayed, the previous
// cell current again. Deferred, as the view is still changing its current
// cell.
void DbGrid::restoreCurrentCell() {
    QTimer::singleShot(0, this, [this] {
        const QModelIndex here = currentIndex();
        if (DataSet* ds = dataSet(); ds && here.isValid() && here.row() != ds->currentRow())
            showCurrentCell(ds->currentRow(), here.column());
    });
}

void DbGrid::commitOpenEditor() {
    if (QWidget* editor = m_delegate->openEditor())
        commitData(editor);
}

void DbGrid::discardOpenEditor() {
    if (QWidget* editor = m_delegate->openEditor()) {
        m_refusedEditor = nullptr; // its row is gone: so is what was typed into it
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DbGrid::commitData(QWidget* editor) {
    // The message box took the focus: the editor's focus-out hands over
    // the same text again, refused already.
    if (m_showingRefusal)
        return;
    m_editRefused = false;
    m_refusedEditor = nullptr;
    QString refusal;
    const QModelIndex cell = m_delegate->openIndex();
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && m_cellCheck && cell.isValid())
        refusal = m_cellCheck(cell, line->text());
    if (refusal.isEmpty()) {
        QTableView::commitData(editor); // a refusal by the field arrives in refuseEdit
    } else if (!isVisible() || window()->isHidden()) {
        // Its window closes (Cancel): the text goes, unjudged.
        m_editRefused = true;
    } else {
        m_editRefused = true;
        // Refused before it reaches the row: the row stays as it was, in
        // edit, so that it is not stored as if nothing had been typed.
        m_guard.run(datacontroltexts::editingARow, [this] {
            if (DataSet* ds = dataSet(); ds && ds->isActive() && !ds->isEditing() && canEdit())
                ds->edit();
        });
        m_refusedEditor = editor;
        showRefusal(editor, refusal);
    }
}

void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (m_showingRefusal)
        return;
    // The close that follows a refused text keeps it in its cell for the
    // user to mend; Escape closes.
    if (editor == m_refusedEditor && hint != QAbstractItemDelegate::RevertModelCache) {
        editor->setFocus();
        return;
    }
    m_refusedEditor = nullptr;
    m_editRefused = false;
    QTableView::closeEditor(editor, hint);
}

void DbGrid::showRefusal(QWidget* editor, const QString& message) {
    const QPointer<QWidget> held(editor);
    {
        const QScopedValueRollback showing(m_showingRefusal, true);
        if (m_messages)
            m_messages->error(message);
        else
            qWarning("%s", qPrintable(message));
    }
    if (held)
        held->setFocus();
}

bool DbGrid::storePendingEdit() {
    m_editRefused = false; // set again by a refusal of what the open editor holds
    commitOpenEditor();
    if (m_editRefused)
        return false;
    if (DataSet* ds = dataSet(); ds && ds->isActive() && ds->isEditing())
        ds->post();
    return true;
}

void DbGrid::focusChanged(QWidget* old, QWidget* now) {
    // The window comes back active after a message box (the focus from
    // nowhere): the editor holding a refused text takes the focus again,
    // wherever the window system put it.
    if (!old && now && m_refusedEditor && m_refusedEditor->isVisible() && !m_showingRefusal &&
        now != m_refusedEditor && now->window() == m_refusedEditor->window()) {
        m_refusedEditor->setFocus();
        return;
    }
    // Through the parents, also across windows: the drop-down list of a
    // lookup editor is a window of its own but part of the grid.
    const auto inside = [this](QWidget* w) {
        for (; w; w = w->parentWidget())
            if (w == this)
                return true;
        return false;
    };
    // Only a focus that moves to another control of the program leaves the
    // grid; switching to another application does not.
    if (m_showingRefusal || !inside(old) || !now || inside(now))
        return;
    // A row that cannot be stored stays in edit; the grid is not left then.
    if (m_guard.run(datacontroltexts::storingTheRow, [this] { storePendingEdit(); }))
        emit exited();
}

bool DbGrid::canEdit() const {
    return !m_model->isReadOnly() && m_model->canModify();
}

void DbGrid::deleteCurrentRow() {
    DataSet* ds = dataSet();
    if (!ds || ds->isEmpty())
        return;
    if (ds->state() == DataSetState::Insert) {
        discardOpenEditor();
        ds->cancel(); // a row never stored is dropped without a question
        return;
    }
    if (!m_messages || !m_messages->confirmOkCancel(datacontroltexts::deleteRecord))
        return;
    discardOpenEditor();
    if (m_deleteAction)
        m_deleteAction();
    else
        ds->remove(); // drops a pending edit of the row first
}

void DbGrid::refuseEdit(const QString& message) {
    // What the user typed cannot be taken by the field: say so (once); the
    // cell keeps its value.
    m_editRefused = true;
    if (message.isEmpty())
        return; // the error report has it
    showRefusal(m_delegate->openEditor(), message);
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    if (!m_guard.run(datacontroltexts::gridKey, [&] { handled = handleKey(event); })) {
        event->accept(); // reported; the data set stays as it was
        return;
    }
    if (!handled)
        QTableView::keyPressEvent(event);
}

// The grid's own keys; false for those the table view handles.
bool DbGrid::handleKey(QKeyEvent* event) {
    DataSet* ds = dataSet();
    const bool bound = ds && ds->isActive();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;

    if (bound && event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        if (canEdit() && m_allowInsert)
            ds->insert();
        event->accept();
        return true;
    }
    if (bound && event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
        if (canEdit() && m_allowDelete)
            deleteCurrentRow();
        event->accept();
        return true;
    }
    if (bound && event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (ds->isEditing()) {
            ds->cancel();
            event->accept();
            return true;
        }
    }
    if (bound && event->key() == Qt::Key_Down && modifiers == Qt::NoModifier && canEdit() &&
        m_allowInsert) {
        const bool onLast = ds->isEmpty() || ds->currentRow() == ds->recordCount() - 1;
        if (onLast) {
            // A new row left untouched is not followed by another one.
            if (ds->state() != DataSetState::Insert || m_insertTouched)
                ds->append();
            event->accept();
            return true;
        }
    }
    return false;
}

} // namespace fl
