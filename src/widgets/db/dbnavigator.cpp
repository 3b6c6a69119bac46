/*
 * Shows the state of a data set as a row of tool buttons and turns their clicks into calls on that
 * data set. Signals of the DataLink lead to updateButtons(), which works out afresh which buttons
 * are enabled. A click goes through click(), which checks that state, and then through the error
 * guard to run(), which makes the call; the buttons are updated again afterwards. The value of a
 * Button serves as index into the looks, the created buttons and the enabled flags, so all of
 * these must keep the same order.
 */
#include "widgets/db/dbnavigator.h"

#include "core/messages.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "widgets/db/datacontroltexts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace fl {

namespace {

// Sizes both tables and bounds the loops over the buttons; a new button needs an entry in looks,
// one in the enabled flags of updateButtons(), a glyph and a case in run().
constexpr int buttonCount = 9;

struct ButtonLook {
    const char* objectName;
    ModuleText hint;
};

// In the order of DbNavigator::Button.
namespace texts = datacontroltexts;
const ButtonLook looks[buttonCount] = {
    {"btnFirst", texts::firstRecord},   {"btnPrior", texts::priorRecord},
    {"btnNext", texts::nextRecord},     {"btnLast", texts::lastRecord},
    {"btnInsert", texts::insertRecord}, {"btnDelete", texts::deleteRecordHint},
    {"btnEdit", texts::editRecord},     {"btnPost", texts::postEdit},
    {"btnCancel", texts::cancelEdit},
};

// The glyphs, drawn on a 16 x 16 square.
QIcon glyph(DbNavigator::Button which, const QColor& ink) {
    // 32 device pixels at a ratio of 2 give the 16 x 16 logical square used by the coordinates
    // below, and stay sharp on high-density screens.
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The tip lies at mid-height (y 8) and the base runs from y 3 to 13, so the order of the two x
    // values sets the direction: tip 4.5 with base 11.5 points left, tip 11.5 with base 4.5 points
    // right.
    const auto triangle = [&p](qreal tipX, qreal baseX) {
        QPainterPath path;
        path.moveTo(tipX, 8);
        path.lineTo(baseX, 3);
        path.lineTo(baseX, 13);
        path.closeSubpath();
        p.drawPath(path);
    };
    using B = DbNavigator::Button;
    switch (which) {
    case B::First:
        p.drawRect(QRectF(3, 3, 2, 10));
        triangle(5.5, 12.5);
        break;
    case B::Prior:
        triangle(4.5, 11.5);
        break;
    case B::Next:
        triangle(11.5, 4.5);
        break;
    case B::Last:
        triangle(10.5, 3.5);
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case B::Insert:
        p.drawRect(QRectF(7, 2.5, 2, 11));
        p.drawRect(QRectF(2.5, 7, 11, 2));
        break;
    case B::Delete:
        p.drawRect(QRectF(2.5, 7, 11, 2));
        break;
    case B::Edit: {
        QPainterPath pencil;
        pencil.moveTo(3, 13);
        pencil.lineTo(4, 10);
        pencil.lineTo(11, 3);
        pencil.lineTo(13, 5);
        pencil.lineTo(6, 12);
        pencil.closeSubpath();
        p.drawPath(pencil);
        break;
    }
    case B::Post:
        // The tick and the cross are stroked lines, unlike the filled shapes above, so they need
        // the pen that was switched off at the start.
        p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case B::Cancel:
        p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    // Painting must be finished before the icon takes the pixmap, as the painter would otherwise
    // still be active on it.
    p.end();
    return QIcon(pixmap);
}

} // namespace

DbNavigator::DbNavigator(QWidget* parent)
    : QWidget(parent)
    , m_link(new DataLink(this)) {
    // Each of these can change what is possible: moving to the last row, for example, must disable
    // Next and Last.
    connect(m_link, &DataLink::dataSetChanged, this, &DbNavigator::updateButtons);
    connect(m_link, &DataLink::activeChanged, this, &DbNavigator::updateButtons);
    connect(m_link, &DataLink::stateChanged, this, &DbNavigator::updateButtons);
    connect(m_link, &DataLink::currentRowMoved, this, &DbNavigator::updateButtons);
    connect(m_link, &DataLink::rowsChanged, this, &DbNavigator::updateButtons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QColor ink = palette().color(QPalette::ButtonText);
    for (int i = 0; i < buttonCount; ++i) {
        const auto which = Button(i);
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(looks[i].objectName));
        button->setToolTip(looks[i].hint);
        // The hint is the button's name too: a screen reader says more than
        // "button".
        button->setAccessibleName(looks[i].hint);
        button->setIcon(glyph(which, ink));
        button->setIconSize(QSize(16, 16));
        button->setMinimumSize(25, 25);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A click must not take the focus: leaving a grid or editor stores its edit.
        button->setFocusPolicy(Qt::NoFocus);
        // The lambda holds its own copy of which, so each button keeps its value after the loop
        // has gone on.
        connect(button, &QToolButton::clicked, this, [this, which] { click(which); });
        layout->addWidget(button);
        m_buttons.append(button);
        m_visible.append(which);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateButtons();
}

QToolButton* DbNavigator::button(Button which) const {
    return m_buttons.at(int(which));
}

void DbNavigator::setButtons(const QList<Button>& buttons) {
    // Rebuilt in the order of the enum, so neither the order nor duplicates in the argument
    // matter: Last, First, First gives First, Last. Hidden buttons stay in m_buttons, which keeps
    // its indexes valid.
    m_visible.clear();
    for (int i = 0; i < buttonCount; ++i) {
        const bool shown = buttons.contains(Button(i));
        m_buttons[i]->setVisible(shown);
        if (shown)
            m_visible.append(Button(i));
    }
    updateButtons();
}

void DbNavigator::setFlat(bool flat) {
    for (QToolButton* button : std::as_const(m_buttons))
        button->setAutoRaise(flat);
}

void DbNavigator::setErrorReport(ErrorReport* report) {
    // The guard covers the actions started by clicks, the link its own work of following the data
    // set; both need the report.
    m_guard.setErrorReport(report);
    m_link->setErrorReport(report);
}

void DbNavigator::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

void DbNavigator::updateButtons() {
    const DataSet* ds = dataSet();
    const bool active = ds && ds->isActive();
    // Without an active data set the counts fall back to 0 rows and row -1, and every flag below
    // comes out false.
    const int rows = active ? ds->recordCount() : 0;
    const int row = active ? ds->currentRow() : -1;
    const bool editing = active && ds->isEditing();
    const bool modifiable = active && !ds->isReadOnly();

    // With 3 rows, row 0 allows only moving down (0 < 2) and row 2 only moving up; with a single
    // row neither is possible.
    const bool up = active && rows > 0 && row > 0;
    const bool down = active && rows > 0 && row < rows - 1;
    // A read-only data set leaves just the moving buttons. An empty one that can be modified still
    // offers Insert, but neither Delete nor Edit.
    const bool enabled[buttonCount] = {
        up,                                 // first
        up,                                 // prior
        down,                               // next
        down,                               // last
        modifiable,                         // insert
        modifiable && rows > 0,             // delete
        modifiable && !editing && rows > 0, // edit: a row that is there (Insert makes one)
        modifiable && editing,              // post
        modifiable && editing,              // cancel
    };
    for (int i = 0; i < buttonCount; ++i)
        m_buttons[i]->setEnabled(enabled[i]);
}

void DbNavigator::click(Button which) {
    DataSet* ds = dataSet();
    // The enabled state is the one updateButtons() last set, so the conditions for each action are
    // kept there and not repeated in run().
    if (!ds || !ds->isActive() || !m_buttons[int(which)]->isEnabled())
        return;
    // The button's hint is handed to the guard along with the action.
    m_guard.run(looks[int(which)].hint, [&] { run(which, *ds); });
    // Also after a refusal: the buttons show the state it left.
    updateButtons();
}

void DbNavigator::run(Button which, DataSet& dataSet) {
    DataSet* ds = &dataSet;
    switch (which) {
    case Button::First:
        ds->first();
        break;
    case Button::Prior:
        ds->prior();
        break;
    case Button::Next:
        ds->next();
        break;
    case Button::Last:
        ds->last();
        break;
    case Button::Insert:
        ds->insert();
        break;
    // Without a message seam the question cannot be asked, and nothing is deleted.
    case Button::Delete:
        // remove() drops a pending edit first; a row being inserted was never
        // stored, so dropping it is its deletion.
        if (!m_messages || !m_messages->confirmOkCancel(datacontroltexts::deleteRecord))
            break;
        // The replacement action is meant for stored rows only; a row still in Insert state goes
        // to remove() even when an action is set.
        if (m_deleteAction && ds->state() != DataSetState::Insert)
            m_deleteAction();
        else
            ds->remove();
        break;
    case Button::Edit:
        ds->edit();
        break;
    case Button::Post:
        ds->post();
        break;
    case Button::Cancel:
        ds->cancel();
        break;
    }
}

} // namespace fl
