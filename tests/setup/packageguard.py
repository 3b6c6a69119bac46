"""The decision of the Debian package guard, free of the machine it runs on.

Everything here takes text or data and returns data: the package list, the
installed packages' dependency graph as dpkg-query prints it, dpkg -S
answers, ldd reports, Ninja's record of what CMake read, shell scripts and
C++ sources.  debian_packages.py gathers those from the build and the
machine; the tests feed recorded ones.

A need is a file some step of configuring, building, running or testing
uses, with the Debian packages that own it and what used it.  The list
covers a need when one of its owners is installed by `apt-get install
--no-install-recommends` of the list on a fresh Debian system: reached from
the list (or from the base system every Debian machine has) through Depends
and Pre-Depends alone.
"""

import re
from dataclasses import dataclass, field

# ---------------------------------------------------------------------------
# The package list


def read_package_list(text):
    """The package names of scripts/debian-packages.txt: one a line, '#'
    starts a comment (setup.sh reads it the same way)."""
    names = []
    for line in text.splitlines():
        name = re.sub(r"\s", "", line.split("#", 1)[0])
        if name:
            names.append(name)
    return names


# ---------------------------------------------------------------------------
# The dependency graph of the installed packages

# The dpkg-query format whose output parse_dpkg_status reads.
DPKG_STATUS_FORMAT = (
    "${Package}\\t${db:Status-Status}\\t${Essential}\\t${Priority}\\t${Provides}"
    "\\t${Pre-Depends}\\t${Depends}\\t${Recommends}\\n"
)


@dataclass
class Package:
    name: str
    essential: bool = False
    priority: str = ""
    provides: list = field(default_factory=list)
    # Each entry is one dependency: a list of alternatives ("a | b").
    depends: list = field(default_factory=list)
    recommends: list = field(default_factory=list)


def _bare_name(text):
    """'libfoo:any (>= 1.2)' -> 'libfoo'."""
    return text.strip().split(" ", 1)[0].split("(", 1)[0].split(":", 1)[0]


def parse_relations(text):
    """A Depends-style field as a list of alternative groups."""
    groups = []
    for group in text.split(","):
        names = [_bare_name(alt) for alt in group.split("|")]
        names = [n for n in names if n]
        if names:
            groups.append(names)
    return groups


def parse_dpkg_status(text):
    """The installed packages from dpkg-query -W -f=DPKG_STATUS_FORMAT.
    A package installed for two architectures is one node."""
    graph = {}
    for line in text.splitlines():
        cols = line.split("\t")
        if len(cols) < 8 or cols[1] != "installed":
            continue
        name, _, essential, priority, provides, predepends, depends, recommends = cols[:8]
        pkg = graph.setdefault(name, Package(name))
        pkg.essential = pkg.essential or essential == "yes"
        pkg.priority = priority or pkg.priority
        pkg.provides += [_bare_name(p) for p in provides.split(",") if _bare_name(p)]
        pkg.depends += parse_relations(predepends) + parse_relations(depends)
        pkg.recommends += parse_relations(recommends)
    return graph


def base_system(graph):
    """The packages every Debian system has: Essential ones and those of
    priority required (what debootstrap installs, apt among them)."""
    return {p.name for p in graph.values() if p.essential or p.priority == "required"}


def reachable(roots, graph):
    """The installed packages that installing `roots` without recommended
    packages brings, as apt would on a fresh machine.

    Plain dependencies are followed first.  Then each alternative ("a | b")
    or virtual dependency that nothing chosen so far satisfies takes its
    first alternative, as apt does; if that one is not installed here, or is
    a virtual package that several installed packages provide, the choice
    is unknown and nothing is followed (a package only reached that way is
    not counted on)."""
    providers = {}
    for pkg in graph.values():
        for virtual in pkg.provides:
            providers.setdefault(virtual, set()).add(pkg.name)

    def targets(name):
        if name in graph:
            return {name}
        return providers.get(name, set())

    closure = set()
    open_groups = []
    queue = [t for root in roots for t in (targets(root) if len(targets(root)) == 1 else ())]

    def satisfied(group):
        return any(targets(alt) & closure for alt in group)

    while True:
        while queue:
            name = queue.pop()
            if name in closure:
                continue
            closure.add(name)
            for group in graph[name].depends:
                if len(group) == 1 and len(targets(group[0])) == 1:
                    queue.extend(targets(group[0]))
                else:
                    open_groups.append(group)
        still_open = [g for g in open_groups if not satisfied(g)]
        open_groups = []
        chosen = None
        for index, group in enumerate(still_open):
            first = targets(group[0])
            if len(first) == 1:
                chosen = index
                queue.extend(first)
                break
        if chosen is None:
            return closure
        open_groups = still_open[:chosen] + still_open[chosen + 1 :]


# ---------------------------------------------------------------------------
# The decision


@dataclass(frozen=True)
class Need:
    path: str
    owners: tuple  # Debian packages that own the file; empty if none does
    reason: str  # what used it: "CMake configure", "ldd bin/furrowline-db", ...


@dataclass
class Finding:
    """A package the list does not bring (or, with package None, files no
    package owns), with the needs behind it."""

    package: object
    needs: list
    recommended_by: list = field(default_factory=list)


def unreached_needs(needs, listed, graph):
    """The needs that installing `listed` does not satisfy, grouped by the
    package that would satisfy them (None: the file belongs to no package).
    This is the guard's whole decision; everything else gathers its input."""
    closure = reachable(list(listed) + sorted(base_system(graph)), graph)
    by_package = {}
    for need in needs:
        if any(owner in closure for owner in need.owners):
            continue
        key = min(need.owners) if need.owners else None
        by_package.setdefault(key, []).append(need)
    findings = []
    for package in sorted(by_package, key=lambda p: (p is None, p or "")):
        recommenders = sorted(
            name
            for name in closure
            if any(package in group for group in graph[name].recommends)
        ) if package else []
        findings.append(Finding(package, by_package[package], recommenders))
    return findings


def describe(findings, list_name="scripts/debian-packages.txt", shown=5):
    """The findings as lines a developer can act on."""
    lines = []
    for finding in findings:
        if finding.package is None:
            lines.append("Files that no Debian package owns (install them from a package):")
        else:
            owners = sorted({o for n in finding.needs for o in n.owners})
            head = f"{finding.package} is not brought by {list_name}"
            if len(owners) > 1:
                head += f" (nor {', '.join(o for o in owners if o != finding.package)})"
            if finding.recommended_by:
                head += f"; only recommended by {', '.join(finding.recommended_by)}"
            lines.append(head + ". Needed by:")
        for need in finding.needs[:shown]:
            lines.append(f"    {need.path}  ({need.reason})")
        if len(finding.needs) > shown:
            lines.append(f"    ... and {len(finding.needs) - shown} more")
    return lines


# ---------------------------------------------------------------------------
# Answers of dpkg -S, ldd and Ninja


def parse_dpkg_search(text):
    """dpkg -S output -> {path: set of packages}.  Diversion notes are
    skipped; 'pkg:amd64' counts as 'pkg'."""
    owners = {}
    for line in text.splitlines():
        if line.startswith("diversion by") or ": /" not in line:
            continue
        packages, path = line.split(": /", 1)
        names = {_bare_name(p) for p in packages.split(",")}
        owners.setdefault("/" + path, set()).update(names)
    return owners


def parse_ldd(text):
    """ldd output for one or more files -> {file: [library paths]}, with
    'not found' libraries given as 'NAME (not found)'."""
    libraries = {}
    current = None
    for line in text.splitlines():
        if not line.startswith(("\t", " ")):
            current = line.rstrip(":")
            libraries.setdefault(current, [])
            continue
        entry = line.strip()
        if "=>" in entry:
            name, target = (s.strip() for s in entry.split("=>", 1))
            if target.startswith("not found"):
                libraries[current].append(f"{name} (not found)")
                continue
            entry = target
        path = entry.split(" (", 1)[0]
        if path.startswith("/"):
            libraries[current].append(path)
    return libraries


def ninja_statement_inputs(text, output):
    """The explicit and implicit inputs of the Ninja build statement whose
    output is `output` ("build.ninja" lists every file CMake's configure step
    read, as inputs of the rule that re-runs CMake)."""
    joined = text.replace("$\n", " ")
    for line in joined.splitlines():
        if not line.startswith("build "):
            continue
        head = line[len("build ") :]
        outputs, _, rest = _split_unescaped(head, ":")
        if output not in _ninja_words(outputs):
            continue
        words = _ninja_words(rest)
        inputs = []
        for word in words[1:]:  # words[0] is the rule
            if word == "||":
                break
            if word != "|":
                inputs.append(word)
        return inputs
    return []


def _split_unescaped(text, char):
    index = 0
    while index < len(text):
        if text[index] == "$":
            index += 2
            continue
        if text[index] == char:
            return text[:index], char, text[index + 1 :]
        index += 1
    return text, "", ""


def _ninja_words(text):
    words, word, index = [], "", 0
    while index < len(text):
        c = text[index]
        if c == "$" and index + 1 < len(text):
            word += text[index + 1]
            index += 2
            continue
        if c == " ":
            if word:
                words.append(word)
            word = ""
        else:
            word += c
        index += 1
    if word:
        words.append(word)
    return words


def parse_ninja_deps(text):
    """`ninja -t deps` -> the set of files compilers read (headers)."""
    files = set()
    for line in text.splitlines():
        if line.startswith("    ") and line.strip():
            files.add(line.strip())
    return files


def cache_file_entries(text):
    """The FILEPATH entries of a CMakeCache.txt (programs and libraries
    that the configure step found): {name: path}."""
    entries = {}
    for line in text.splitlines():
        match = re.match(r"^([A-Za-z0-9_.+-]+):FILEPATH=(/.*)$", line)
        if match and not match.group(2).endswith("-NOTFOUND"):
            entries[match.group(1)] = match.group(2)
    return entries


def absolute_paths(text):
    """Absolute paths mentioned in generated build files (compilers, tools,
    libraries on link lines); the caller keeps those that are files."""
    return set(re.findall(r"(?<![\w.$-])(/[\w.+-][\w.+/-]*)", text))


def parse_depfile(text):
    """A make-style dependency file (the linker's --dependency-file) -> the
    set of files the target depends on."""
    joined = text.replace("\\\n", " ")
    files = set()
    for line in joined.splitlines():
        if ":" not in line:
            continue
        _, _, deps = line.partition(": ")
        files.update(d.replace("\\ ", " ") for d in re.split(r"(?<!\\)\s+", deps.strip()) if d)
    return files


# ---------------------------------------------------------------------------
# Programs that scripts and tests call


def ctest_commands(text):
    """The commands of a CTestTestfile.cmake: a list of argument lists."""
    commands = []
    for match in re.finditer(r"^add_test\((.*)\)\s*$", text, re.M):
        args = re.findall(r'\[(=*)\[(.*?)\]\1\]|"((?:[^"\\]|\\.)*)"', match.group(1), re.S)
        values = [a[1] if a[0] or a[1] else a[2].replace('\\"', '"') for a in args]
        if len(values) >= 2:
            commands.append(values[1:])
    return commands


def _shell_tokens(text):
    """A rough shell lexer: words and the operators after which a command
    starts.  Quotes are honoured; $( ... ) inside a word is lexed as a
    command of its own; comments are dropped.  Yields ('word', text) and
    ('op', text); a ')' that closes no '(' (a case pattern) is ('op', 'pattern')."""
    tokens = []
    word = None
    stack = []  # "(" for $( ... ) and subshells, '"' for double quotes
    index = 0

    def flush():
        nonlocal word
        if word is not None:
            tokens.append(("word", word))
        word = None

    def open_command():
        # $( or <( >( : a command of its own starts.
        flush()
        tokens.append(("op", "$("))
        stack.append("(")

    while index < len(text):
        c = text[index]
        nxt = text[index + 1] if index + 1 < len(text) else ""
        in_dq = bool(stack) and stack[-1] == '"'
        if c == "\\" and nxt:
            word = (word or "") + nxt
            index += 2
            continue
        if in_dq:
            if c == '"':
                stack.pop()
                index += 1
            elif c == "$" and nxt == "(":
                open_command()
                index += 2
            else:
                word = (word or "") + c
                index += 1
            continue
        if c == "'":
            end = text.find("'", index + 1)
            end = len(text) if end < 0 else end
            word = (word or "") + text[index + 1 : end]
            index = end + 1
        elif c == '"':
            word = word or ""
            stack.append('"')
            index += 1
        elif c == "#" and word is None:
            end = text.find("\n", index)
            index = len(text) if end < 0 else end
        elif c in " \t":
            flush()
            index += 1
        elif c == "\n":
            flush()
            tokens.append(("op", "\n"))
            index += 1
        elif c in "$<>" and nxt == "(":
            open_command()
            index += 2
        elif c == "(":
            flush()
            tokens.append(("op", "("))
            stack.append("(")
            index += 1
        elif c == ")":
            flush()
            if stack and stack[-1] == "(":
                stack.pop()
                tokens.append(("op", ")"))
            else:
                tokens.append(("op", "pattern"))
            index += 1
        elif c in ";|&" and not (c == "&" and word and word[-1] in "<>"):
            flush()
            op = c + nxt if nxt == c else c
            tokens.append(("op", op))
            index += len(op)
        else:
            word = (word or "") + c
            index += 1
    flush()
    return tokens


# Words after which the next word is again a command.
_SHELL_COMMAND_AFTER = {"if", "then", "else", "elif", "do", "while", "until", "!", "{", "time"}
# Words that run their operand as a command.
_SHELL_RUNNERS = {"exec", "command", "env", "nohup", "sudo", "xargs", "nice", "timeout"}
_ASSIGNMENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=")
PROGRAM_NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.+-]*$")


def shell_programs(text, builtins):
    """The programs a shell script runs: bare names at command position
    (not builtins or keywords), found on PATH; and the last part of
    commands like "$bindir/initdb", a program from a folder the script works
    out.  Returns the two sets of names."""
    tokens = _shell_tokens(text)
    names, from_folders = set(), set()
    # The script's own functions run their arguments ("as_owner initdb ...").
    runners = _SHELL_RUNNERS | set(re.findall(r"^\s*(?:function\s+)?([A-Za-z_][\w-]*)\s*\(\s*\)", text, re.M))
    at_command = True
    skip_until = None  # after 'for' and 'case', words up to 'do'/'in' are not commands
    for index, (kind, value) in enumerate(tokens):
        following = tokens[index + 1] if index + 1 < len(tokens) else ("op", "")
        if kind == "op":
            if value != "pattern" or skip_until is None:
                at_command = value not in (")",)
            continue
        if skip_until:
            if value == skip_until:
                skip_until = None
                at_command = True
            continue
        if not at_command:
            continue
        if value in ("for", "case", "select"):
            skip_until = "do" if value != "case" else "in"
            at_command = False
            continue
        if value in _SHELL_COMMAND_AFTER:
            continue
        if _ASSIGNMENT.match(value) or value.startswith("-"):
            continue
        if re.match(r"^\$\{?[A-Za-z_][A-Za-z0-9_]*\}?$", value):
            continue  # "$sudo apt-get": the command follows
        match = re.match(r"^\$\{?[A-Za-z_][A-Za-z0-9_]*\}?/(?:.*/)?([^/$]+)$", value)
        if match and PROGRAM_NAME.match(match.group(1)):
            from_folders.add(match.group(1))
        if following == ("op", "pattern"):
            at_command = False
            continue  # a case pattern
        if PROGRAM_NAME.match(value) and value not in builtins:
            names.add(value)
        at_command = value in runners
    return names, from_folders


# Qt's calls that take a program name first.
_QT_PROGRAM_CALLS = ["start", "startDetached", "execute", "setProgram", "startCommand", "findExecutable"]
# Our own helpers that take one: a first parameter named program.
_PROGRAM_HELPER = re.compile(r"\b(\w+)\s*\(\s*(?:const\s+)?QString\s*&?\s*program\b")


def cpp_program_helpers(texts):
    """The functions in C++ sources whose first parameter is a program
    (such as runProgram(const QString& program, ...))."""
    return {m.group(1) for text in texts for m in _PROGRAM_HELPER.finditer(text)}


def cpp_programs(text, helpers=()):
    """Programs a C++ source starts by name: the first argument of
    QProcess's start/execute, QStandardPaths::findExecutable or one of
    `helpers`, when it is a string literal."""
    names = "|".join(re.escape(n) for n in sorted(set(_QT_PROGRAM_CALLS) | set(helpers)))
    call = re.compile(
        r"\b(?:" + names + r")\s*\(\s*(?:QStringLiteral\(|QString\(|QLatin1String\(|u)?\"([^\"\\/ ]+)\""
    )
    return {m.group(1) for m in call.finditer(text) if PROGRAM_NAME.match(m.group(1))}


_QT_PLUGIN_KEYS = [
    # (plugin folder, pattern of the key in sources)
    ("sqldrivers", re.compile(r"addDatabase\(\s*(?:QStringLiteral\()?\"(\w+)\"")),
    ("platforms", re.compile(r"QT_QPA_PLATFORM\"?\s*[=,]\s*\"?(\w+)")),
]


def qt_plugin_matches(file_name, key):
    """Whether a plugin file is the one Qt loads for a key: libqsqlite.so
    for QSQLITE, libqsqlpsql.so for QPSQL, libqoffscreen.so for offscreen."""
    stem = file_name[len("lib") : -len(".so")] if file_name.startswith("lib") and file_name.endswith(".so") else ""
    key = key.lower()
    return stem in (key, "q" + key, "qsql" + key[1:])


def qt_plugins(text):
    """Qt plugins a source asks for by key: {(folder, key)}.  Qt loads them
    at run time, so ldd of the programs does not show them."""
    found = set()
    for folder, pattern in _QT_PLUGIN_KEYS:
        for match in pattern.finditer(text):
            found.add((folder, match.group(1)))
    return found
