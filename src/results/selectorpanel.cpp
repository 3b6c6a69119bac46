/*
 * Builds the selectors, labels and buttons of the choice panels, and turns the two signals a
 * drop-down can send for one choice into a single call.
 */
#include "results/selectorpanel.h"

#include "widgets/db/dblookupcombobox.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <utility>

namespace fl {

DbLookupComboBox* makeSelector(const QString& name, DataSource& list, const QString& listField,
                               const QString& keyField, QWidget* parent) {
    auto* box = new DbLookupComboBox(parent);
    box->setObjectName(name);
    box->setListField(listField);
    box->setKeyField(keyField);
    box->setListSource(&list);
    return box;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    if (buddy->accessibleName().isEmpty())
        buddy->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    return label;
}

void onEachChoice(DbLookupComboBox* box, QObject* receiver, std::function<void()> run) {
    // Shared by both connections and the timer, so the flag lives as long as any of them.
    auto closedUp = std::make_shared<bool>(false);
    QObject::connect(box, &DbLookupComboBox::closeUp, receiver, [box, closedUp, run] {
        *closedUp = true;
        // If no activated follows, the flag is cleared once control returns to the event loop;
        // otherwise it would swallow the next keyboard choice.
        QTimer::singleShot(0, box, [closedUp] { *closedUp = false; });
        run();
    });
    QObject::connect(box, &QComboBox::activated, receiver, [closedUp, run] {
        // Reads and clears the flag in one step, so one closeUp silences at most one activated.
        if (!std::exchange(*closedUp, false))
            run();
    });
}

QToolButton* actionButton(QAction* action, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(26);
    return button;
}

} // namespace fl
