#pragma once

#include "data/dataset.h"
#include "data/datasource.h"
#include "widgets/db/gridcolumn.h"

#include <QDialog>
#include <QList>

class QHBoxLayout;
class QPushButton;

namespace fl {

class DataSet;
class DbGrid;
class ErrorReport;

/// The frame the two selection dialogs share: a fixed 448 × 436 dialog,
/// centred on the screen, with a grid over a live list whose "Show results"
/// tick boxes are the stored show flags, above a 36 pixel strip with "OK" at
/// its right. No row can be inserted or deleted. A changed tick is stored
/// when the row or the grid is left, and also when the dialog closes in any
/// way (OK, Escape, the window's close button).
class TShowResultsDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int clientWidth = 448;
    static constexpr int clientHeight = 436;
    static constexpr int stripHeight = 36;

    DbGrid* grid() const { return m_grid; }
    QPushButton* okButton() const { return m_ok; }

    void done(int result) override;

protected:
    /// list: the rows whose ShowResults the ticks edit (not owned).
    TShowResultsDialog(const QString& caption, DataSet& list, const QList<GridColumn>& columns,
                       ErrorReport* errorReport, QWidget* parent);

    /// The grid's two columns: the read-only name (nameField under
    /// nameTitle) and the "Show results" tick boxes.
    static QList<GridColumn> nameAndShowColumns(const QString& nameField, const QString& nameTitle,
                                                int nameWidth, int showWidth);

    /// Buttons at the left of the strip.
    void addStripButton(QPushButton* button);
    DataSet& list() const { return m_list; }

    /// Stores a tick still being edited.
    void storePendingEdit();

private:
    DataSet& m_list;
    DataSource m_source;
    DbGrid* m_grid;
    QHBoxLayout* m_strip;
    QPushButton* m_ok;
    int m_stripButtons = 0;
};

} // namespace fl
