#pragma once

#include <QString>

#include <optional>

namespace fl {

/// Where furrowline-db passwd reads a new password.
///
/// On a terminal it asks on the terminal, with echo off, and then asks
/// again; from a pipe or file it reads one line of standard input (the line
/// break dropped), so that a script can set a password without a terminal.
/// The text never appears on the screen or in an error.
class PasswordInput {
public:
    /// Whether standard input is a terminal.
    static bool isTerminal();

    /// On a terminal: the password and its repetition as typed. Otherwise
    /// the one line, twice. Nothing when the input ended before a line.
    static std::optional<std::pair<QString, QString>> read(const QString& username);
};

} // namespace fl
