/*
 * Reads a new password from standard input, asking twice on a terminal and otherwise taking a
 * single line. Each question writes its prompt to standard error, turns echo off through EchoOff
 * and gets its answer from readLine. The two answers go back uncompared, so matching them is left
 * to the caller.
 */
#include "furrowline-db/passwordinput.h"

#include "core/printabletext.h"
#include "furrowline-db/dbtooltexts.h"

#include <QByteArray>

#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace fl {

namespace {

// One line of standard input without its line break; nothing at its end.
std::optional<QString> readLine() {
    std::string line;
    int ch = 0;
    bool any = false;
    while ((ch = std::getchar()) != EOF) {
        // Tells an empty line, which gives an empty string, from the end of input, which gives
        // nothing.
        any = true;
        if (ch == '\n')
            break;
        line.push_back(static_cast<char>(ch));
    }
    if (!any)
        return std::nullopt;
    // Input with CR LF line breaks leaves "abc\r" here, which becomes "abc".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QString text = QString::fromStdString(line);
    // The copy in this buffer is not needed any more.
    std::fill(line.begin(), line.end(), '\0');
    return text;
}

/// Echo off on the terminal while it lives; the old settings back after.
class EchoOff {
public:
    EchoOff() {
        m_active = tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (!m_active)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Enter still shows as a line break, so the next output starts on a new line.
        quiet.c_lflag |= ECHONL;
        // TCSAFLUSH discards keys typed before this point, so they do not end up in the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~EchoOff() {
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

std::optional<QString> ask(const QString& prompt) {
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    const EchoOff quiet;
    return readLine();
}

} // namespace

bool PasswordInput::isTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

std::optional<std::pair<QString, QString>> PasswordInput::read(const QString& username) {
    if (!isTerminal()) {
        const std::optional<QString> line = readLine();
        if (!line)
            return std::nullopt;
        // The one line fills both places, so comparing the two succeeds without a second question.
        return std::pair{*line, *line};
    }
    const std::optional<QString> first =
        ask(dbtooltexts::newPasswordFor(escapeControls(username, false)));
    if (!first)
        return std::nullopt;
    const std::optional<QString> second = ask(dbtooltexts::repeatPassword);
    if (!second)
        return std::nullopt;
    return std::pair{*first, *second};
}

} // namespace fl
