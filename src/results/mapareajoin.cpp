/*
 * Matches record labels to area names through a hash of trimmed names, then lists what stayed
 * unmatched on either side.
 */
#include "results/mapareajoin.h"

#include "results/resultstexts.h"

#include <QHash>
#include <QSet>

namespace fl {

MapAreaJoin MapAreaJoin::join(const QStringList& recordLabels, const QStringList& areaNames) {
    QHash<QString, int> areaOf;
    // Walked backwards, so that the first area of a name is the one kept.
    for (int a = int(areaNames.size()) - 1; a >= 0; --a)
        areaOf[areaNames[a].trimmed()] = a;

    MapAreaJoin out;
    QList<bool> found(areaNames.size(), false);
    QSet<QString> listed;
    for (qsizetype r = 0; r < recordLabels.size(); ++r) {
        const QString label = recordLabels[r].trimmed();
        // An empty label skips the lookup, since an area with a blank name would otherwise take
        // the record.
        const auto at = label.isEmpty() ? areaOf.cend() : areaOf.constFind(label);
        if (at == areaOf.cend()) {
            out.areaOfRecord.append(-1);
            const QString shown = label.isEmpty() ? resultstexts::recordNumber(r + 1) : label;
            if (!listed.contains(shown)) {
                listed.insert(shown);
                out.shapesWithoutArea.append(shown);
            }
            continue;
        }
        out.areaOfRecord.append(at.value());
        found[at.value()] = true;
    }
    // A later area sharing a name ends up here too: areas "A", "A" and one record "A" leave the
    // second listed.
    for (int a = 0; a < areaNames.size(); ++a)
        if (!found[a])
            out.areasWithoutShape.append(areaNames[a]);
    return out;
}

} // namespace fl
