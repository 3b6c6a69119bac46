/*
 * Shows a list in a grid above a strip of buttons, for editing existing rows but not adding or
 * deleting any. Changes go from the open cell editor to the row and from there to the data set.
 * OK, Escape and the window's close button all end in done(), which stores a pending edit before
 * the dialog finishes.
 */
#include "results/showresultsdialog.h"

#include "data/dataset.h"
#include "results/resultstexts.h"
#include "widgets/db/dbgrid.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace fl {

TShowResultsDialog::TShowResultsDialog(const QString& caption, DataSet& list,
                                       const QList<GridColumn>& columns, ErrorReport* errorReport,
                                       QWidget* parent)
    : QDialog(parent)
    , m_list(list)
    , m_source(&list)
    , m_grid(new DbGrid(this))
    , m_strip(new QHBoxLayout)
    , m_ok(new QPushButton(resultstexts::ok, this)) {
    setWindowTitle(caption);
    setFixedSize(clientWidth, clientHeight);
    setSizeGripEnabled(false);

    m_grid->setErrorReport(errorReport);
    m_grid->setColumns(columns);
    m_grid->setAllowInsert(false);
    m_grid->setAllowDelete(false);
    m_grid->setDataSource(&m_source);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(stripHeight);
    m_strip->setContentsMargins(8, 4, 8, 4);
    m_strip->addStretch(1);
    m_strip->addWidget(m_ok);
    strip->setLayout(m_strip);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_grid, 1);
    layout->addWidget(strip);

    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // rect() is already final because the size was fixed above. Without a screen the dialog is not
    // moved.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TShowResultsDialog::addStripButton(QPushButton* button) {
    button->setParent(this);
    // Keeps Enter with the OK button when another button has been added.
    button->setAutoDefault(false);
    // The position grows with each call, so added buttons keep their order, left of the stretch
    // and OK.
    m_strip->insertWidget(m_stripButtons++, button);
}

void TShowResultsDialog::storePendingEdit() {
    // The grid goes first: its open editor may still hold a value that the row must have before it
    // is posted.
    m_grid->storePendingEdit();
    if (m_list.isEditing())
        m_list.post();
}

QList<GridColumn> TShowResultsDialog::nameAndShowColumns(const QString& nameField,
                                                         const QString& nameTitle, int nameWidth,
                                                         int showWidth) {
    GridColumn name;
    name.fieldName = nameField;
    name.title = nameTitle;
    name.width = nameWidth;
    // The name is for reading only, which leaves the tick box as the column to edit.
    name.readOnly = true;
    GridColumn show;
    show.fieldName = QStringLiteral("ShowResults");
    show.title = resultstexts::showResults;
    show.width = showWidth;
    show.booleans = GridColumn::Booleans::TickBox;
    return {name, show};
}

void TShowResultsDialog::done(int result) {
    // However the dialog closes, a tick being edited is kept: there is no cancel.
    storePendingEdit();
    QDialog::done(result);
}

} // namespace fl
