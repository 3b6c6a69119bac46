/*
 * Finds the guide section for what is on screen by matching widget object names against a fixed
 * table. A search starts at the window holding the given widget, prefers the most deeply nested
 * visible match in it, and climbs to the owning window when nothing matches. Renaming a widget
 * listed here silently loses its section, since an unknown name merely yields an empty string.
 */
#include "sharedwindows/helpsections.h"

#include <QHash>
#include <QWidget>

namespace fl::helpsections {

namespace {

// The pages and dialogs by object name, and the guide's heading of each.
const QHash<QString, QString>& table() {
    // Built on the first call and shared afterwards. Several names may lead to the same section,
    // as tsResults and tsSummary do.
    static const QHash<QString, QString> sections{
        {QStringLiteral("frmNavLogin"), QStringLiteral("starting-and-logging-in")},
        {QStringLiteral("tsHome"), QStringLiteral("the-home-tab")},
        {QStringLiteral("tsSList"), QStringLiteral("scenarios-the-tree-inheriting-and-locking")},
        {QStringLiteral("tsSCropMixes"), QStringLiteral("alternative-crop-mixes-and-their-totals")},
        {QStringLiteral("dgCropMix"), QStringLiteral("alternative-crop-mixes-and-their-totals")},
        {QStringLiteral("dgScenarioEdit"), QStringLiteral("changing-a-scenario")},
        {QStringLiteral("frmProgress"), QStringLiteral("calculating-when-results-are-out-of-date")},
        {QStringLiteral("tsResults"), QStringLiteral("results-chart-tables-and-the-results-rule")},
        {QStringLiteral("tsSummary"), QStringLiteral("results-chart-tables-and-the-results-rule")},
        {QStringLiteral("dgShowAreas"), QStringLiteral("choosing-areas-and-scenarios")},
        {QStringLiteral("dgShowScenarios"), QStringLiteral("choosing-areas-and-scenarios")},
        {QStringLiteral("tsDetail"), QStringLiteral("detailed-results")},
        {QStringLiteral("tsCompare"), QStringLiteral("comparing-two-scenarios")},
        {QStringLiteral("tsResultsMap"), QStringLiteral("the-results-map")},
        {QStringLiteral("tsMaps"), QStringLiteral("maps")},
        {QStringLiteral("tsIrrigation"), QStringLiteral("irrigation-data")},
        {QStringLiteral("tsSystem"), QStringLiteral("your-account-system-tab")},
        {QStringLiteral("dgAbout"), QStringLiteral("help-and-about")},
        {QStringLiteral("frmErrorReport"), QStringLiteral("when-something-goes-wrong")},
        {QStringLiteral("dgReportChoice"), QStringLiteral("a-report-as-pdf")},
        {QStringLiteral("frmBasinProblems"), QStringLiteral("bringing-your-own-basin")},
    };
    return sections;
}

// Counts the widget itself and its parents, across window borders too. That offset is equal for
// widgets of one window, so their depths can be compared.
int depth(const QWidget* widget) {
    int levels = 0;
    for (; widget; widget = widget->parentWidget())
        ++levels;
    return levels;
}

QString shownSection(const QWidget* window) {
    // The window's own name is the starting answer; a visible named widget inside it is deeper and
    // replaces it.
    QString section = ofName(window->objectName());
    int deepest = depth(window);
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        // findChildren also descends into dialogs owned by this window. They are windows of their
        // own and must not decide its section.
        if (child->window() != window || !child->isVisible())
            continue;
        const QString own = ofName(child->objectName());
        if (own.isEmpty())
            continue;
        const int level = depth(child);
        // The comparison is strict, so of two matches at the same depth the first one found stays.
        // With matches at depths 4 and 7, the one at 7 wins in either order.
        if (section.isEmpty() || level > deepest) {
            section = own;
            deepest = level;
        }
    }
    return section;
}

} // namespace

QString ofName(const QString& objectName) {
    return table().value(objectName);
}

QStringList all() {
    // The hash has no fixed order and repeats shared sections; removing duplicates and sorting
    // gives a stable list.
    QStringList sections = table().values();
    sections.removeDuplicates();
    sections.sort();
    return sections;
}

QString forWindow(const QWidget* window) {
    // Each step goes from a window to the window of its parent widget. A null argument or a window
    // without a parent ends the loop.
    for (const QWidget* w = window ? window->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QString section = shownSection(w);
        if (!section.isEmpty())
            return section;
    }
    return {};
}

} // namespace fl::helpsections
