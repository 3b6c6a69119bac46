#pragma once
// The scenario trees the record tree and scenario page benchmarks run on: the
// same 20 top-level rows and a path of ten levels, five rows each, to a deep
// row, on every size; the other rows (filler) hang below the rest of the top
// level and the path's side rows, fillerBreadth wide.
#include "data/backend.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/statement.h"

#include <QString>

#include <cstddef>
#include <deque>
#include <vector>

namespace fl::bench {

struct ScenarioTree {
    static constexpr int topLevelRows = 20;
    static constexpr int depth = 10;
    static constexpr int pathBreadth = 5;

    struct Row {
        int id;
        int parent;
    };

    std::vector<Row> rows;
    std::vector<int> path; ///< the rows from the top level down to the deep row

    int deepRow() const { return path.back(); }
    /// The rows of the levels opened to reach the deep row.
    static constexpr int openedLevelRows() { return topLevelRows + depth * pathBreadth; }

    /// Top level, the path to the deep row, then filler breadth-first, up to
    /// total rows.
    static ScenarioTree make(int total, int fillerBreadth) {
        ScenarioTree tree;
        auto add = [&tree](int parent) {
            const int id = int(tree.rows.size()) + 1;
            tree.rows.push_back({id, parent});
            return id;
        };
        for (int i = 0; i < topLevelRows; ++i)
            add(0);
        std::deque<int> fillerParents;
        for (int id = 2; id <= topLevelRows; ++id)
            fillerParents.push_back(id);
        int pathNode = 1;
        tree.path.push_back(1);
        for (int level = 1; level <= depth; ++level) {
            const int first = add(pathNode);
            for (int i = 1; i < pathBreadth; ++i)
                fillerParents.push_back(add(pathNode));
            pathNode = first;
            tree.path.push_back(first);
        }
        while (int(tree.rows.size()) < total && !fillerParents.empty()) {
            const int parent = fillerParents.front();
            fillerParents.pop_front();
            for (int i = 0; i < fillerBreadth && int(tree.rows.size()) < total; ++i)
                fillerParents.push_back(add(parent));
        }
        return tree;
    }

    /// Creates the schema on the (empty SQLite) connection and stores the rows
    /// in Scenarios, named "Scenario N", with "About scenario N" as their
    /// description when withDescriptions.
    void store(Connection& connection, bool withDescriptions) const {
        for (const QString& sql : Schema::furrowline().createStatements(Backend::SQLite))
            connection.execute(sql);
        std::vector<bool> hasChildren(rows.size() + 1, false);
        for (const Row& row : rows)
            if (row.parent > 0)
                hasChildren[std::size_t(row.parent)] = true;
        connection.beginTransaction();
        Statement insert(connection,
                         withDescriptions
                             ? QStringLiteral("INSERT INTO Scenarios (ScenarioID, ParentID, "
                                              "ScenarioName, HasChildren, Description) VALUES "
                                              "(:ScenarioID, :ParentID, :ScenarioName, "
                                              ":HasChildren, :Description)")
                             : QStringLiteral("INSERT INTO Scenarios (ScenarioID, ParentID, "
                                              "ScenarioName, HasChildren) VALUES (:ScenarioID, "
                                              ":ParentID, :ScenarioName, :HasChildren)"));
        for (const Row& row : rows) {
            insert.bind("ScenarioID", row.id);
            insert.bind("ParentID", row.parent);
            insert.bind("ScenarioName", QStringLiteral("Scenario %1").arg(row.id));
            insert.bind("HasChildren", bool(hasChildren[std::size_t(row.id)]));
            if (withDescriptions)
                insert.bind("Description", QStringLiteral("About scenario %1").arg(row.id));
            insert.execute();
        }
        connection.commit();
    }
};

} // namespace fl::bench
