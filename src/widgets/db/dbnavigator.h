#pragma once

#include "data/dataset.h"
#include "data/datasource.h"
#include "widgets/db/datalink.h"
#include "widgets/db/edgeguard.h"

#include <QList>
#include <QWidget>

#include <functional>

class QToolButton;

namespace fl {

class Messages;

/// A navigator bar over the data set of a data source: any subset of the
/// buttons first, prior, next, last, insert, delete, edit, post and cancel,
/// in that order, each enabled only when its operation can be done now.
/// Delete asks "Delete record?" through the message seam first.
class DbNavigator : public QWidget {
    Q_OBJECT

public:
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel };

    explicit DbNavigator(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_link->dataSource(); }
    DataSet* dataSet() const { return m_link->dataSet(); }

    /// The buttons shown; all nine by default.
    void setButtons(const QList<Button>& buttons);
    QList<Button> buttons() const { return m_visible; }
    /// The button (shown or not) for tests and pages that hook it.
    QToolButton* button(Button which) const;

    /// Needed by Delete; without it Delete does nothing.
    void setMessages(Messages* messages) { m_messages = messages; }
    /// What Delete does to a stored row after the question, in place of
    /// removing it from the data set: for a page whose deletion takes more
    /// rows with it. A row being inserted is still dropped by cancelling it.
    void setDeleteAction(std::function<void()> action) { m_deleteAction = std::move(action); }
    /// Where the buttons' errors go (see EdgeGuard): with a report, an
    /// operation the data set refuses (a row the database will not store) is
    /// reported and the data set stays as the refusal left it (the row in
    /// edit); without one the error goes to the caller of click().
    void setErrorReport(ErrorReport* report);
    /// Flat buttons that show their outline only under the mouse.
    void setFlat(bool flat);

    /// Runs a button's operation, as a click on it does.
    void click(Button which);

private:
    void updateButtons();
    void run(Button which, DataSet& dataSet);

    DataLink* m_link;
    EdgeGuard m_guard;
    QList<QToolButton*> m_buttons; // by Button
    QList<Button> m_visible;
    Messages* m_messages = nullptr;
    std::function<void()> m_deleteAction;
};

} // namespace fl
