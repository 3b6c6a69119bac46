#include "furrowline-calc/terminalprompt.h"

#include <iostream>
#include <string>

#include <unistd.h>

namespace fl {

bool StandardInputPrompt::isInteractive() const {
    return isatty(STDIN_FILENO) == 1;
}

std::optional<QString> StandardInputPrompt::readLine() {
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

} // namespace fl
