/*
 * Implements the two SQL functions that translated queries call on SQLite, and registers them on a
 * connection. SQLite calls firstStep for each row of a group and firstFinal at its end; between
 * these calls the best row so far lives in a FirstState on the heap, reached through the aggregate
 * context. boolFunction keeps no state and answers from its one argument. The callbacks report
 * errors through the context, while registration throws.
 */
#include "data/sqlitefunctions.h"

#include "core/error.h"
#include "data/sqlitehandle.h"
#include "data/storedvalue.h"

#include <QSqlDatabase>

#include <sqlite3.h>

#include <cstring>
#include <new>
#include <vector>

namespace fl {

namespace {

/// Order of two key values: NULL first, numbers by value, then text, then blobs.
int compareKeys(sqlite3_value* a, sqlite3_value* b) {
    const int ta = sqlite3_value_type(a);
    const int tb = sqlite3_value_type(b);
    auto rank = [](int type) {
        switch (type) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return 1;
        case SQLITE_TEXT:
            return 2;
        default:
            return 3;
        }
    };
    if (rank(ta) != rank(tb))
        return rank(ta) < rank(tb) ? -1 : 1;
    switch (rank(ta)) {
    case 0:
        return 0;
    case 1:
        // Two integers are compared as such, because a double cannot hold every 64-bit value:
        // 9007199254740993 and 9007199254740992 would come out equal. A mixed pair is compared as
        // doubles.
        if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
            const sqlite3_int64 x = sqlite3_value_int64(a);
            const sqlite3_int64 y = sqlite3_value_int64(b);
            return x == y ? 0 : (x < y ? -1 : 1);
        } else {
            const double x = sqlite3_value_double(a);
            const double y = sqlite3_value_double(b);
            return x == y ? 0 : (x < y ? -1 : 1);
        }
    default: {
        const int na = sqlite3_value_bytes(a);
        const int nb = sqlite3_value_bytes(b);
        const void* pa = ta == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a))
                                           : sqlite3_value_blob(a);
        const void* pb = tb == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b))
                                           : sqlite3_value_blob(b);
        // Bytes decide, without any collation: "B" (0x42) comes before "a" (0x61). If the common
        // part is equal, the shorter value comes first, so "ab" precedes "abc".
        const int c = std::memcmp(pa, pb, static_cast<size_t>(std::min(na, nb)));
        if (c != 0)
            return c;
        return na == nb ? 0 : (na < nb ? -1 : 1);
    }
    }
}

// The row kept so far for one group: its value and its keys, both as copies this struct must free
// through clear(). A null value pointer means that no row has been taken; an SQL NULL is still a
// non-null pointer.
struct FirstState {
    sqlite3_value* value = nullptr;
    std::vector<sqlite3_value*> keys;

    void clear() {
        sqlite3_value_free(value);
        value = nullptr;
        for (sqlite3_value* key : keys)
            sqlite3_value_free(key);
        keys.clear();
    }
};

// Finds the group's state. With create false it asks for 0 bytes, so a group without any step
// yields null instead of an allocation. SQLite frees the slot, but not the FirstState it points
// to.
FirstState* firstState(sqlite3_context* context, bool create) {
    // SQLite hands out zeroed memory for the aggregate; it holds a pointer to our state.
    auto** slot = static_cast<FirstState**>(
        sqlite3_aggregate_context(context, create ? int(sizeof(FirstState*)) : 0));
    if (!slot)
        return nullptr;
    // The nothrow form returns null when memory runs out, which firstStep reports; an exception
    // must not pass through SQLite's C code.
    if (!*slot && create)
        *slot = new (std::nothrow) FirstState;
    return *slot;
}

void firstStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc < 1) {
        sqlite3_result_error(context, "fl_first needs a value", -1);
        return;
    }
    FirstState* state = firstState(context, true);
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // The first differing key decides: with (2, 5) kept, (2, 3) ties on 2 and wins on 3. Equal
    // keys leave the kept row, so without any keys the first row stepped stays.
    bool earlier = state->value == nullptr;
    for (int i = 1; !earlier && i < argc; ++i) {
        const int c = compareKeys(argv[i], state->keys.at(static_cast<size_t>(i - 1)));
        if (c != 0) {
            earlier = c < 0;
            break;
        }
    }
    if (!earlier)
        return;
    state->clear();
    // The arguments are valid only during this call, so they are duplicated.
    state->value = sqlite3_value_dup(argv[0]);
    for (int i = 1; i < argc; ++i)
        state->keys.push_back(sqlite3_value_dup(argv[i]));
}

void firstFinal(sqlite3_context* context) {
    FirstState* state = firstState(context, false);
    if (!state || !state->value) {
        sqlite3_result_null(context);
    } else {
        // SQLite copies the value into the result, so the state can be freed afterwards.
        sqlite3_result_value(context, state->value);
    }
    if (state) {
        state->clear();
        delete state;
    }
}

void boolFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        // Any nonzero number counts as true, so -1 gives 1 just as 1 does.
        sqlite3_result_int(context, sqlite3_value_int64(v) != 0);
        return;
    case SQLITE_FLOAT:
        sqlite3_result_int(context, sqlite3_value_double(v) != 0.0);
        return;
    case SQLITE_TEXT: {
        // The same reading as values read back, so that a condition and the
        // row it lets through agree.
        const std::optional<bool> value = storedvalue::booleanFromText(QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
        if (value)
            sqlite3_result_int(context, *value ? 1 : 0);
        else
            sqlite3_result_null(context);
        return;
    }
    default:
        sqlite3_result_null(context);
        return;
    }
}

} // namespace

void registerSqliteFunctions(const QSqlDatabase& database) {
    sqlite3* db = sqliteHandle(database);
    // The -1 accepts any number of arguments, hence the argc check in firstStep. fl_bool is fixed
    // at one, so its argv[0] exists.
    int rc = sqlite3_create_function_v2(db, "fl_first", -1, SQLITE_UTF8, nullptr, nullptr,
                                        firstStep, firstFinal, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "fl_bool", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                        nullptr, boolFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace fl
