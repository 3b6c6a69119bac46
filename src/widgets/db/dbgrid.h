#pragma once

#include "widgets/db/datalink.h"
#include "widgets/db/datasetmodel.h"
#include "widgets/db/edgeguard.h"
#include "widgets/db/gridcolumn.h"

#include <QPointer>
#include <QSet>
#include <QTableView>

#include <functional>

namespace fl {

class DataSource;
class GridDelegate;
class Messages;

/// A data-aware grid: a QTableView over a DataSetModel, bound through a data
/// source. The grid's current row and the data set's current row follow
/// each other both ways; the pending edit of a row is stored when the row is
/// left and when the keyboard focus leaves the grid (then exited() is sent).
///
/// Keys: Insert inserts a row, Down on the last row appends one, Escape
/// cancels the pending edit (after closing an open cell editor), Ctrl+Delete
/// deletes the current row after the question "Delete record?" through the
/// message seam. Typing, F2 or a double click edit a cell; a text the field
/// cannot take (or an empty one in a required column) is refused with its
/// message through the message seam, and the cell keeps its value. A text
/// refused by the grid's cell check stays in its open cell editor for the
/// user to correct (only Escape, or the data set moving to another row,
/// closes it). Each refusal shows one message, also when the box takes the
/// focus from the editor.
class DbGrid : public QTableView {
    Q_OBJECT

public:
    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    DataSet* dataSet() const;
    DataSetModel* dataSetModel() const { return m_model; }

    /// Designed columns; none shows every field of the data set.
    void setColumns(const QList<GridColumn>& columns);

    /// No editing, inserting or deleting.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    void setAllowInsert(bool allow) { m_allowInsert = allow; }
    bool allowInsert() const { return m_allowInsert; }
    /// Deleting needs the message seam for its question.
    void setAllowDelete(bool allow) { m_allowDelete = allow; }
    bool allowDelete() const { return m_allowDelete; }
    /// Also says why a typed text was refused (without it: a warning on stderr).
    void setMessages(Messages* messages) { m_messages = messages; }
    /// Why a text typed into a cell cannot be taken, before it reaches the
    /// row; an empty text where it can. The message goes through the message
    /// seam, and the row is put in edit, so that it cannot be stored as if
    /// nothing had been typed.
    using CellCheck = std::function<QString(const QModelIndex& cell, const QString& text)>;
    void setCellCheck(CellCheck check) { m_cellCheck = std::move(check); }
    /// Whether the last text handed over by a cell editor was refused (its
    /// editor is then still open).
    bool lastValueRefused() const { return m_editRefused; }
    /// What Ctrl+Delete does to a stored row after the question, in place of
    /// removing it from the data set (see DbNavigator::setDeleteAction).
    void setDeleteAction(std::function<void()> action) { m_deleteAction = std::move(action); }
    /// Where the grid's errors go (see EdgeGuard): with a report, a row that
    /// cannot be stored or a cell the field cannot take is reported, and the
    /// grid stays where the data set stayed (the row in edit, the previous
    /// cell current); without one they go on to the caller.
    void setErrorReport(ErrorReport* report);

    /// Column titles shown (default) or not.
    void setShowTitles(bool show);
    /// The row indicator at the left (default) or none.
    void setRowIndicator(bool show);
    /// Whole rows highlighted.
    void setRowSelect(bool rowSelect);
    /// Several rows selectable together (with Ctrl and Shift).
    void setMultiSelect(bool multiSelect);
    /// The selected rows, ascending.
    QList<int> selectedRows() const;

    /// Colours of the cells of a row, asked whenever a row is drawn.
    void setRowColours(std::function<RowColours(int row)> colours);

    /// Stores the pending edit of the current row, if any (what an open cell
    /// editor holds first). False, storing nothing, when the open editor's
    /// text was refused (the editor stays open for the user to correct).
    bool storePendingEdit();

    static constexpr int defaultColumnWidth = 64;

signals:
    /// The keyboard focus left the grid; a pending edit has been stored.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void followDataSet();
    /// Makes the cell current (and selected, unless several rows are
    /// selectable) without moving the data set.
    void showCurrentCell(int row, int column);
    void commitOpenEditor();
    void discardOpenEditor();
    void applyColumnWidths();
    void rememberColumnWidths();
    void restoreColumnWidths();
    void focusChanged(QWidget* old, QWidget* now);
    bool canEdit() const;
    void deleteCurrentRow();
    /// A cell editor's text was refused (see GridDelegate::editRefused).
    void refuseEdit(const QString& message);
    bool handleKey(QKeyEvent* event);
    void restoreCurrentCell();
    /// Says why the text of the editor was refused, once, and gives the
    /// editor the focus back.
    void showRefusal(QWidget* editor, const QString& message);

    DataSetModel* m_model = nullptr;
    GridDelegate* m_delegate = nullptr;
    Messages* m_messages = nullptr;
    std::function<void()> m_deleteAction;
    CellCheck m_cellCheck;
    DataLink* m_link = nullptr; // the grid's own reactions; the model has its link
    EdgeGuard m_guard;
    QList<int> m_widthsBeforeReset;
    QSet<int> m_sizedByUser; // columns whose width the user set
    bool m_fitting = false;
    bool m_allowInsert = true;
    bool m_allowDelete = true;
    bool m_following = false;          // moving the view to the data set's row
    bool m_insertTouched = false;      // a field of the inserted row was set
    bool m_editRefused = false;        // the last commit of a cell editor was refused
    bool m_showingRefusal = false;     // its message is up: the editor's focus-out commits nothing
    QPointer<QWidget> m_refusedEditor; // kept open with the refused text
};

} // namespace fl
