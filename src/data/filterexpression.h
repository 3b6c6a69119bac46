#pragma once

#include "data/rowstore.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace fl {

/// A data set's filter text such as "AgroEconID < 999": comparisons of a
/// field with a literal (=, <>, <, >, <=, >=; numbers, 'text' with '' for a
/// quote, True, False, Null) joined by And / Or (And binds closer), with
/// parentheses. Field names may be written in [brackets]. A comparison with
/// a null field is false, except "= Null" (true) and "<> Null" (false).
/// Text compares by code point, letter case counting.
class FilterExpression {
public:
    /// Throws Error for a text that is no filter expression.
    explicit FilterExpression(const QString& text);
    ~FilterExpression();
    FilterExpression(FilterExpression&&) noexcept;
    FilterExpression& operator=(FilterExpression&&) noexcept;

    const QString& text() const { return m_text; }
    QStringList fieldNames() const;

    /// Resolves the field names to columns of the store (columnOf gives -1
    /// for a name it does not know: Error "Field 'X' not found") and converts
    /// the literals to the columns' types (Error where one cannot be).
    void bind(const RowStore& store, const std::function<int(const QString&)>& columnOf);
    /// Whether a row passes; only after bind().
    bool matches(const RowStore& store, RowId row) const;

    struct Node;

private:
    QString m_text;
    std::unique_ptr<Node> m_root;
};

} // namespace fl
