/*
 * Lets the user title a report and tick the scenarios it covers, then hands both back to the
 * caller as plain values. Row n of the table stands for entry n of the listing copied at
 * construction, so a tick becomes an id by row index. Each change of a table item looks at the
 * ticks again and switches OK on or off. The same condition is checked once more when the dialog
 * is closed as accepted.
 */
#include "results/tdgreportchoice.h"

#include "core/printabletext.h"
#include "results/resultstexts.h"
#include "results/scenarioreporttexts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fl {

namespace texts = scenarioreporttexts;

TdgReportChoice::TdgReportChoice(const QList<ScenarioListing>& scenarios, QWidget* parent)
    : QDialog(parent)
    , m_scenarios(scenarios)
    , m_title(new QLineEdit(texts::defaultTitle))
    , m_table(new QTableWidget(int(scenarios.size()), 1)) {
    setObjectName(QStringLiteral("dgReportChoice"));
    // The ellipsis character marks a command that opens a dialog, so it is taken out of the text
    // before that serves as the dialog's own title.
    setWindowTitle(texts::saveReport.text().remove(QChar(0x2026)));
    m_title->setObjectName(QStringLiteral("edtReportTitle"));
    m_title->setAccessibleName(texts::reportTitle);
    auto* titleLabel = new QLabel(texts::reportTitle);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setBuddy(m_title);

    m_table->setObjectName(QStringLiteral("tblReportScenarios"));
    m_table->setAccessibleName(texts::chooseScenarios);
    m_table->setHorizontalHeaderLabels({resultstexts::scenario.text()});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int row = 0; row < scenarios.size(); ++row) {
        // A name is shown as it is stored, control characters visible.
        auto* item = new QTableWidgetItem(escapeControls(scenarios[row].name, false));
        // These flags replace the item's defaults: without ItemIsUserCheckable the user could not
        // change the tick.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(scenarios[row].shown ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::AccessibleTextRole, item->text());
        m_table->setItem(row, 0, item);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // A report of no scenario is not offered: OK waits for a tick.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // chosenScenarios reads the item of every row, so this may run only once the table is filled.
    // The direct call sets OK's first state, because the signal is connected after the items were
    // added.
    const auto followTicks = [this, ok] {
        const bool any = !chosenScenarios().isEmpty();
        ok->setEnabled(any);
        ok->setToolTip(any ? QString() : texts::noScenarioChosen.text());
    };
    followTicks();
    connect(m_table, &QTableWidget::itemChanged, this, followTicks);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addWidget(m_title);
    auto* listLabel = new QLabel(texts::chooseScenarios);
    listLabel->setTextFormat(Qt::PlainText);
    listLabel->setBuddy(m_table);
    layout->addWidget(listLabel);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(480, 460);
}

QString TdgReportChoice::title() const {
    return m_title->text();
}

void TdgReportChoice::setTitle(const QString& title) {
    m_title->setText(title);
}

// Ids come in table order, whatever the order of ticking: rows with ids 7, 3 and 9, the first and
// last ticked, give 7, 9.
QList<int> TdgReportChoice::chosenScenarios() const {
    QList<int> ids;
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (m_table->item(row, 0)->checkState() == Qt::Checked)
            ids.append(m_scenarios[row].id);
    return ids;
}

// An id that is not listed is ignored, and an empty list unticks each row, which turns OK off
// through itemChanged.
void TdgReportChoice::setChosenScenarios(const QList<int>& ids) {
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_table->item(row, 0)->setCheckState(ids.contains(m_scenarios[row].id) ? Qt::Checked
                                                                               : Qt::Unchecked);
}

// Returning without the base call keeps the dialog open, also when accept() is called from code
// and not by the button. A rejection passes with or without ticks.
void TdgReportChoice::done(int result) {
    if (result == Accepted && chosenScenarios().isEmpty())
        return;
    QDialog::done(result);
}

} // namespace fl
