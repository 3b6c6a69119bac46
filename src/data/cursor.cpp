#include "core/error.h"
#include "data/cursorimpl.h"
#include "data/datatexts.h"
#include "data/storedvalue.h"

namespace fl {

Cursor::Impl::Impl(std::shared_ptr<PreparedQuery> q, const TranslatedSql& sql, Backend backend)
    : query(std::move(q)) {
    if (!query->query.isSelect()) {
        query->query.finish();
        atEnd = true;
        return;
    }
    readLayout = query->layout(sql, backend);
    layout = readLayout;
    hasAhead = query->readRow(readLayout, ahead);
    if (!hasAhead) {
        query->query.finish();
        atEnd = true;
    }
    std::vector<QVariant> sample = ahead;
    ResultLayout::settleTypes(layout, sample);
}

Cursor::Impl::Impl(RowSet r)
    : rows(std::move(r)) {
    layout.columns = rows->columns();
    rows->first();
}

Cursor::Impl::~Impl() {
    if (query && !atEnd)
        query->query.finish(); // releases the engine's read of the rows
}

bool Cursor::Impl::next() {
    current.clear();
    if (rows) {
        if (!hasAhead)
            hasAhead = true; // the first call stays on the first row
        else
            rows->next();
        if (rows->eof())
            return false;
        for (int c = 0; c < rows->columns().size(); ++c)
            current.push_back(rows->value(rows->position(), c));
        return true;
    }
    if (atEnd)
        return false;
    if (hasAhead) {
        current.swap(ahead);
        hasAhead = false;
    } else if (!query->readRow(readLayout, current)) {
        query->query.finish();
        atEnd = true;
        return false;
    }
    // Columns typed by their values take the first row's types.
    for (int c = 0; c < layout.columns.size(); ++c)
        if (readLayout.typeFromValues.at(c))
            if (auto converted =
                    storedvalue::read(current[static_cast<size_t>(c)], layout.columns.at(c).type))
                current[static_cast<size_t>(c)] = std::move(*converted);
    return true;
}

Cursor::Cursor() = default;
Cursor::~Cursor() = default;
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;

Cursor::Cursor(std::unique_ptr<Impl> impl)
    : d(std::move(impl)) {}

const QList<ColumnInfo>& Cursor::columns() const {
    static const QList<ColumnInfo> none;
    return d ? d->layout.columns : none;
}

bool Cursor::next() {
    return d && d->next();
}

QVariant Cursor::value(int column) const {
    if (!d || column < 0 || static_cast<size_t>(column) >= d->current.size())
        throw Error(datatexts::cursorHasNoColumn(column));
    return d->current[static_cast<size_t>(column)];
}

} // namespace fl
