#pragma once

#include <QString>

namespace fl {

/// An empty basin folder to fill in: every basin file with its header line
/// only, and a README.txt that points to the description of the files.
/// Refuses a folder that holds anything (Error), and writes it whole or not at all.
class BasinTemplate {
public:
    /// The number of files written.
    static int write(const QString& folder);

    /// The README.txt text.
    static QString readme();
};

} // namespace fl
