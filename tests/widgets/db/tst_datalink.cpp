/*
 * Checks the link that controls use to follow a data set, either directly or through a data source
 * that may be bound to another one later. A recorder turns each signal into a line of text, and
 * the tests compare these lines after every step, so a missing, extra or misplaced signal shows
 * up. Several tests take away the data set or the source while the link is still bound and expect
 * it to end up with null pointers. The last test repeats this with a grid model and a navigator
 * built on the link.
 */
#include "widgets/db/datalink.h"

#include "widgets/db/datasetmodel.h"
#include "widgets/db/dbnavigator.h"

#include "tables.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using fl::DataLink;
using fl::DataSet;
using fl::DataSetState;
using fl::FieldType;
using fl::MemTable;

// Three rows, so that next() and last() lead to different rows. The caller owns the table, and
// some tests destroy it on purpose.
std::unique_ptr<MemTable> mixTable() {
    return fl::test::filledTable({{"MixID", FieldType::Integer}, {"Description", FieldType::Text}},
                                 {{1, "Citrus"}, {2, "Vegetables"}, {3, "Orchards"}});
}

// Every signal of the link as one line, in the order they came.
class Recorder {
public:
    // Hears only what comes after its construction. Tests that create it after binding the link
    // therefore start with an empty list.
    explicit Recorder(DataLink& link) {
        // A null data set gets a line of its own, so that unbinding can be told from binding to
        // another one.
        QObject::connect(&link, &DataLink::dataSetChanged, &m_context, [this](DataSet* ds) {
            m_lines.append(ds ? QStringLiteral("dataSetChanged")
                              : QStringLiteral("dataSetChanged(null)"));
        });
        QObject::connect(&link, &DataLink::dataSourceDestroyed, &m_context,
                         [this] { m_lines.append(QStringLiteral("dataSourceDestroyed")); });
        // arg() writes a bool as a number, so closing gives "activeChanged(0)".
        QObject::connect(&link, &DataLink::activeChanged, &m_context, [this](bool active) {
            m_lines.append(QStringLiteral("activeChanged(%1)").arg(active));
        });
        // The state is recorded as its number; expected lines are built with the same cast and do
        // not depend on the values.
        QObject::connect(&link, &DataLink::stateChanged, &m_context, [this](DataSetState state) {
            m_lines.append(QStringLiteral("stateChanged(%1)").arg(int(state)));
        });
        QObject::connect(&link, &DataLink::currentRowMoved, &m_context,
                         [this] { m_lines.append(QStringLiteral("currentRowMoved")); });
        QObject::connect(&link, &DataLink::rowsChanged, &m_context,
                         [this] { m_lines.append(QStringLiteral("rowsChanged")); });
        QObject::connect(&link, &DataLink::fieldChanged, &m_context, [this](const QString& name) {
            m_lines.append(QStringLiteral("fieldChanged(%1)").arg(name));
        });
        QObject::connect(&link, &DataLink::aboutToPost, &m_context,
                         [this] { m_lines.append(QStringLiteral("aboutToPost")); });
    }

    /// What came since the last call.
    QStringList take() { return std::exchange(m_lines, {}); }

private:
    // The context object of the connections: when it is destroyed Qt cuts them, so no lambda is
    // called with a dangling recorder.
    QObject m_context;
    QStringList m_lines;
};

TEST(DataLink, PassesOnTheNotificationsOfItsDataSet) {
    auto mixes = mixTable();
    fl::DataSource source(mixes.get());
    DataLink link;
    Recorder recorder(link);

    link.setDataSource(&source);
    EXPECT_EQ(link.dataSource(), &source);
    EXPECT_EQ(link.dataSet(), mixes.get());
    // Binding to an open data set gives this one signal, with no activeChanged or rowsChanged
    // after it.
    EXPECT_EQ(recorder.take(), QStringList{"dataSetChanged"});

    mixes->next();
    EXPECT_EQ(recorder.take(), QStringList{"currentRowMoved"});

    mixes->edit();
    mixes->setValue(QStringLiteral("Description"), QStringLiteral("Vines"));
    // The order matters: the state changes to Edit before the field's new value is announced.
    EXPECT_EQ(recorder.take(),
              (QStringList{QStringLiteral("stateChanged(%1)").arg(int(DataSetState::Edit)),
                           "fieldChanged(Description)"}));

    mixes->post();
    const QStringList posted = recorder.take();
    ASSERT_FALSE(posted.isEmpty());
    // aboutToPost has to be first, as it is the last chance for a control to hand over text not
    // yet written. The order of the other signals is left open.
    EXPECT_EQ(posted.first(), "aboutToPost");
    EXPECT_TRUE(posted.contains(QStringLiteral("stateChanged(%1)").arg(int(DataSetState::Browse))));
    EXPECT_TRUE(posted.contains("rowsChanged"));

    mixes->close();
    EXPECT_TRUE(recorder.take().contains("activeChanged(0)"));
}

TEST(DataLink, PassesNothingWhileTheControlsAreDisabled) {
    auto mixes = mixTable();
    DataLink link;
    link.setDataSet(mixes.get());
    Recorder recorder(link);

    // Two moves are made while disabled. They are not replayed afterwards but replaced by a single
    // rowsChanged, which tells a control to read everything again.
    mixes->disableControls();
    mixes->next();
    mixes->last();
    EXPECT_TRUE(recorder.take().isEmpty());
    mixes->enableControls();
    EXPECT_EQ(recorder.take(), QStringList{"rowsChanged"});
}

TEST(DataLink, FollowsTheDataSetTheSourceBindsLater) {
    auto first = mixTable();
    auto second = mixTable();
    fl::DataSource source(first.get());
    DataLink link;
    link.setDataSource(&source);
    Recorder recorder(link);

    // The link is not touched here: it learns of the new data set from its source.
    source.setDataSet(second.get());
    EXPECT_EQ(link.dataSet(), second.get());
    EXPECT_EQ(recorder.take(), QStringList{"dataSetChanged"});

    first->next(); // left behind: nothing of it reaches the link
    EXPECT_TRUE(recorder.take().isEmpty());
    second->next();
    EXPECT_EQ(recorder.take(), QStringList{"currentRowMoved"});
}

TEST(DataLink, ADataSetSetDirectlyLeavesTheSource) {
    auto first = mixTable();
    auto second = mixTable();
    fl::DataSource source(first.get());
    DataLink link;
    link.setDataSource(&source);
    // Binding directly drops the source, so what the source does later no longer concerns the
    // link.
    link.setDataSet(second.get());
    Recorder recorder(link);

    EXPECT_EQ(link.dataSource(), nullptr);
    source.setDataSet(nullptr);
    EXPECT_EQ(link.dataSet(), second.get());
    EXPECT_TRUE(recorder.take().isEmpty());
}

TEST(DataLink, ADataSetThatGoesAwayLeavesTheLinkUnbound) {
    // Both ways of binding have to survive the loss of the data set. The trace names the failing
    // one.
    for (const bool throughSource : {false, true}) {
        SCOPED_TRACE(throughSource ? "through a data source" : "set directly");
        auto mixes = mixTable();
        // Declared outside the branch, so that in the second pass it still exists when the link is
        // compared with it.
        fl::DataSource source;
        DataLink link;
        if (throughSource) {
            source.setDataSet(mixes.get());
            link.setDataSource(&source);
        } else {
            link.setDataSet(mixes.get());
        }
        Recorder recorder(link);

        // Destroys the table while the link is still bound to it.
        mixes.reset();
        EXPECT_EQ(link.dataSet(), nullptr);
        EXPECT_EQ(recorder.take(), QStringList{"dataSetChanged(null)"});
        // Only the data set is lost. A link bound through a source stays with it and can follow
        // the next data set.
        EXPECT_EQ(link.dataSource(), throughSource ? &source : nullptr);
    }
}

TEST(DataLink, ASourceThatGoesAwayLeavesTheLinkWithNeither) {
    auto mixes = mixTable();
    auto source = std::make_unique<fl::DataSource>(mixes.get());
    DataLink link;
    link.setDataSource(source.get());
    Recorder recorder(link);

    source.reset();
    EXPECT_EQ(link.dataSource(), nullptr);
    EXPECT_EQ(link.dataSet(), nullptr);
    // The data set is given up first and the loss of the source reported second, so a listener is
    // already unbound when it hears of the latter.
    EXPECT_EQ(recorder.take(), (QStringList{"dataSetChanged(null)", "dataSourceDestroyed"}));

    mixes->next(); // the data set lives on, but is no longer the link's
    EXPECT_TRUE(recorder.take().isEmpty());
}

TEST(DataLink, DetachStopsFollowingWithoutASignal) {
    auto mixes = mixTable();
    fl::DataSource source(mixes.get());
    DataLink link;
    link.setDataSource(&source);
    Recorder recorder(link);

    // The caller asked for this itself, so unlike a loss it is not announced. The row move and the
    // unbinding of the source then check that both connections are gone.
    link.detach();
    EXPECT_EQ(link.dataSource(), nullptr);
    EXPECT_EQ(link.dataSet(), nullptr);
    mixes->next();
    source.setDataSet(nullptr);
    EXPECT_TRUE(recorder.take().isEmpty());
}

// The controls built on the link let go of a data source that goes away.
TEST(DataLinkControls, EmptyThemselvesWhenTheirSourceGoesAway) {
    auto mixes = mixTable();
    auto source = std::make_unique<fl::DataSource>(mixes.get());
    fl::DataSetModel model;
    fl::DbNavigator navigator;
    model.setDataSource(source.get());
    navigator.setDataSource(source.get());
    // Confirms that both controls were bound, since otherwise the empty state below would prove
    // nothing.
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_TRUE(navigator.button(fl::DbNavigator::Button::Next)->isEnabled());

    source.reset();
    EXPECT_EQ(model.dataSet(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(navigator.dataSet(), nullptr);
    EXPECT_FALSE(navigator.button(fl::DbNavigator::Button::Next)->isEnabled());

    // Bindable again afterwards.
    fl::DataSource other(mixes.get());
    // The table itself outlived the first source, so its three rows appear again.
    model.setDataSource(&other);
    EXPECT_EQ(model.rowCount(), 3);
}

} // namespace
