#pragma once

#include <QString>

#include <optional>

namespace fl {

/// Where furrowline-calc asks its question: the terminal on standard input.
class TerminalPrompt {
public:
    virtual ~TerminalPrompt() = default;

    /// Whether a person can answer: standard input is a terminal.
    virtual bool isInteractive() const = 0;
    /// One line typed in answer, without its line break; nothing at the end
    /// of the input.
    virtual std::optional<QString> readLine() = 0;
};

/// The process's own standard input.
class StandardInputPrompt : public TerminalPrompt {
public:
    bool isInteractive() const override;
    std::optional<QString> readLine() override;
};

} // namespace fl
