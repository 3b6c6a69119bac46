#pragma once

namespace fl {

/// The relational engines the program runs on.
enum class Backend {
    SQLite,     ///< embedded file, the default
    PostgreSQL, ///< a shared server
};

} // namespace fl
