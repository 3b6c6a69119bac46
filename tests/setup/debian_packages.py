#!/usr/bin/env python3
"""The Debian package guard: does scripts/debian-packages.txt bring every
package the build and the tests use, through Depends alone?

It gathers what a configured and built tree used from system folders:
  - every file CMake's configure step read (Ninja's rule that re-runs CMake
    lists them), in the main build and in sub-builds such as the fuzzer's;
  - the programs and libraries the configure step found (FILEPATH entries
    of each CMakeCache.txt);
  - every header the compilers read (ninja -t deps);
  - every shared library the built programs, test executables and the Qt
    plugins the sources ask for load (ldd);
  - every program the tests (CTest commands, C++ sources) and the scripts
    call by name (found on PATH, or in a folder the script names),
asks dpkg -S which packages own them (one batched call), reads the
installed packages' Depends/Pre-Depends from dpkg-query, and fails naming
each package the list does not reach, with the files that needed it.

    debian_packages.py --source DIR --build DIR [--qt-plugins DIR]
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import packageguard as guard  # noqa: E402


def run(command, cwd=None, check=True):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise SystemExit(f"{' '.join(command)} failed:\n{result.stderr}")
    return result.stdout


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


class Collector:
    """The files the build and the tests used, each with what used it."""

    def __init__(self, source, build):
        self.source = os.path.realpath(source)
        self.build = os.path.realpath(build)
        self.files = {}  # path -> reason (the first one found)
        self.missing = []  # (what, reason): libraries ldd did not find
        self.programs = {}  # name -> (reason, paths it resolves to, PATH order first)

    def ours(self, path):
        real = os.path.realpath(path)
        return any(real == top or real.startswith(top + os.sep) for top in (self.source, self.build))

    def add(self, path, reason):
        if os.path.isabs(path) and os.path.isfile(path) and not self.ours(path):
            self.files.setdefault(os.path.normpath(path), reason)

    def build_trees(self):
        """The build folder and the sub-builds inside it (external projects)."""
        for root, dirs, files in os.walk(self.build):
            dirs[:] = [d for d in dirs if d != "CMakeFiles" and not d.startswith(".")]
            if "build.ninja" in files and "CMakeCache.txt" in files:
                yield root

    def cmake_and_compilers(self):
        trees = list(self.build_trees())
        if not trees:
            raise SystemExit(f"No Ninja build in {self.build}: the guard reads Ninja's files (configure with -G Ninja).")
        for tree in trees:
            name = os.path.relpath(tree, self.build)
            where = "" if name == "." else f" of {name}"
            ninja = read(os.path.join(tree, "build.ninja"))
            for path in guard.ninja_statement_inputs(ninja, "build.ninja"):
                self.add(os.path.join(tree, path), f"read by CMake's configure step{where}")
            # Programs and libraries that the generated build runs or links.
            cache = read(os.path.join(tree, "CMakeCache.txt"))
            found = {path: entry for entry, path in guard.cache_file_entries(cache).items()}
            # A compiler launcher (ccache) is the developer's choice, not the project's.
            launchers = set(re.findall(r"^CMAKE_\w+_LAUNCHER:\w+=(\S+)", cache, re.M))
            generated = [ninja, read(os.path.join(tree, "CMakeFiles", "rules.ninja"))]
            generated += [read(p) for p in glob.glob(os.path.join(tree, "**", "AutogenInfo.json"), recursive=True)]
            used = set().union(*(guard.absolute_paths(text) for text in generated))
            used |= {path for path, entry in found.items() if entry == "CMAKE_MAKE_PROGRAM"}
            for path in sorted(used - launchers):
                entry = found.get(path)
                self.add(path, f"found by CMake{where} as {entry}" if entry else f"used by the generated build{where}")
            deps = run(["ninja", "-C", tree, "-t", "deps"])
            for path in guard.parse_ninja_deps(deps):
                self.add(os.path.join(tree, path), f"read by the compiler{where}")
            for depfile in glob.glob(os.path.join(tree, "linkdeps", "*.d")):
                target = os.path.basename(depfile)[: -len(".d")]
                for path in guard.parse_depfile(read(depfile)):
                    self.add(os.path.join(tree, path), f"read by the linker for {target}{where}")

    def executables(self):
        found = []
        for root, dirs, files in os.walk(self.build):
            dirs[:] = [d for d in dirs if d != "CMakeFiles" and not d.startswith(".")]
            for name in files:
                path = os.path.join(root, name)
                if os.access(path, os.X_OK) and not os.path.islink(path):
                    with open(path, "rb") as f:
                        if f.read(4) == b"\x7fELF":
                            found.append(path)
        return found

    def libraries(self, qt_plugin_dir):
        targets = {path: f"loaded by {os.path.relpath(path, self.build)}" for path in self.executables()}
        if qt_plugin_dir:
            for folder, key in sorted(self.plugin_keys()):
                for plugin in glob.glob(os.path.join(qt_plugin_dir, folder, "*.so")):
                    if guard.qt_plugin_matches(os.path.basename(plugin), key):
                        self.add(plugin, f"Qt plugin {key}, asked for by the sources")
                        targets[plugin] = f"loaded by the Qt plugin {key}"
        if not targets:
            return
        report = guard.parse_ldd(run(["ldd", *sorted(targets)], check=False))
        for user, libs in report.items():
            reason = targets.get(user, f"loaded by {user}")
            for lib in libs:
                if lib.endswith("(not found)"):
                    self.missing.append((lib, reason))
                else:
                    self.add(lib, reason)

    def sources(self, folders, suffixes):
        for folder in folders:
            for root, dirs, files in os.walk(os.path.join(self.source, folder)):
                dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
                for name in files:
                    if name.endswith(suffixes):
                        yield os.path.join(root, name)

    def plugin_keys(self):
        keys = set()
        for path in self.sources(["src", "tools", "tests", "bench"], (".cpp", ".h", ".txt")):
            keys |= guard.qt_plugins(read(path))
        return keys

    def find_programs(self):
        builtins = set(run(["bash", "-c", "compgen -b; compgen -k"]).split())
        wanted = {}  # name -> (reason, folders to look in before PATH)

        def want(name, reason, folders=()):
            wanted.setdefault(name, (reason, folders))

        def want_shell(text, reason, folders=()):
            commands, from_folders = guard.shell_programs(text, builtins)
            for name in commands:
                want(name, reason)
            for name in from_folders:
                want(name, reason, folders)

        scripts = [p for p in self.sources(["scripts", "tests", ".ci"], ("",)) if is_shell_script(p)]
        for path in scripts:
            text = read(path)
            folders = [d for pattern in re.findall(r"(/[\w.*/-]*/bin)\b", text) for d in glob.glob(pattern)]
            want_shell(text, f"called by {os.path.relpath(path, self.source)}", folders)
        for testfile in glob.glob(os.path.join(self.build, "**", "CTestTestfile.cmake"), recursive=True):
            for command in guard.ctest_commands(read(testfile)):
                want(command[0], "a CTest test command")
                if os.path.basename(command[0]) in ("bash", "sh") and "-c" in command[:-1]:
                    script = command[command.index("-c") + 1]
                    want_shell(script, "called by a CTest test command")
        cpp = {path: read(path) for path in self.sources(["tests", "bench", "tools", "src"], (".cpp", ".h"))}
        helpers = guard.cpp_program_helpers(cpp.values())
        for path, text in cpp.items():
            for name in guard.cpp_programs(text, helpers):
                want(name, f"run by {os.path.relpath(path, self.source)}")
        for name, (reason, folders) in sorted(wanted.items()):
            if os.path.isabs(name):
                found = [] if self.ours(name) or not os.path.isfile(name) else [name]
            else:
                found = []
                for folder in list(folders) + os.environ.get("PATH", "").split(os.pathsep) + SYSTEM_BIN:
                    hit = shutil.which(name, path=folder) if folder else None
                    if hit and not self.ours(hit) and os.path.realpath(hit) not in map(os.path.realpath, found):
                        found.append(hit)
            if found:
                self.programs[name] = (reason, found)


# Where a fresh Debian system has its programs, after PATH.
SYSTEM_BIN = ["/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin", "/sbin"]


def is_shell_script(path):
    if path.endswith(".sh"):
        return True
    try:
        with open(path, "rb") as f:
            first = f.readline()
    except OSError:
        return False
    return first.startswith(b"#!") and re.search(rb"\b(ba)?sh\b", first) is not None


def merged_usr_alias(path):
    """/lib/x -> /usr/lib/x and back: Debian 12 merges /usr, but dpkg knows
    each file under the name its package ships."""
    for top in ("/lib", "/lib64", "/bin", "/sbin"):
        if path.startswith(top + "/"):
            return "/usr" + path
        if path.startswith("/usr" + top + "/"):
            return path[len("/usr") :]
    return None


def link_chain(path):
    """The path and every link on the way to the file it names
    (/usr/bin/c++ -> /etc/alternatives/c++ -> /usr/bin/g++ -> ...)."""
    def in_real_folder(p):  # /lib/x -> /usr/lib/x: one name per file
        return os.path.join(os.path.realpath(os.path.dirname(p)), os.path.basename(p))

    chain = [in_real_folder(path)]
    while os.path.islink(chain[-1]) and len(chain) < 20:
        chain.append(in_real_folder(os.path.join(os.path.dirname(chain[-1]), os.readlink(chain[-1]))))
    real = os.path.realpath(path)
    return chain if real in chain else chain + [real]


def owners_of(paths):
    """{path: [(file, packages)]}: each file on the way from path to what it
    names (links of an alternative, a library's .so link and the library),
    with its owners from one batched dpkg -S call.  Files no package owns
    on the way are left out, unless none is owned; each file is also looked
    up under its merged-/usr alias."""
    chains = {path: link_chain(path) for path in paths}
    queries = sorted({f for chain in chains.values() for p in chain for f in (p, merged_usr_alias(p)) if f})
    known = {}
    for start in range(0, len(queries), 2000):
        out = run(["dpkg-query", "-S", *queries[start : start + 2000]], check=False)
        for path, packages in guard.parse_dpkg_search(out).items():
            known.setdefault(path, set()).update(packages)
    result = {}
    for path, chain in chains.items():
        owned = []
        for p in chain:
            packages = known.get(p, set()) | known.get(merged_usr_alias(p) or "", set())
            if packages:
                owned.append((p, packages))
        result[path] = owned or [(path, set())]
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--qt-plugins", default="")
    parser.add_argument("--list", help="the package list (default: scripts/debian-packages.txt)")
    args = parser.parse_args()

    list_path = args.list or os.path.join(args.source, "scripts", "debian-packages.txt")
    listed = guard.read_package_list(read(list_path))
    graph = guard.parse_dpkg_status(run(["dpkg-query", "-W", "-f=" + guard.DPKG_STATUS_FORMAT]))

    collector = Collector(args.source, args.build)
    collector.cmake_and_compilers()
    collector.libraries(args.qt_plugins)
    collector.find_programs()

    candidates = sorted({p for _, paths in collector.programs.values() for p in paths})
    owners = owners_of(sorted(set(collector.files) | set(candidates)))
    needs = {}

    def need(path, reason):
        for file, packages in owners[path]:
            why = reason if file == path else f"{reason}, through {path}"
            needs.setdefault(file, guard.Need(file, tuple(sorted(packages)), why))

    for path, reason in sorted(collector.files.items()):
        need(path, reason)
    notes = []
    for name, (reason, paths) in sorted(collector.programs.items()):
        # The program a fresh Debian system would run: the first on PATH
        # that a package owns (a local one, e.g. from pyenv, shadows it here).
        chosen = next((p for p in paths if owners[p][0][1]), paths[0])
        if chosen != paths[0]:
            notes.append(f"{name}: {paths[0]} here belongs to no package; checked {chosen} instead")
        need(chosen, reason)
    needs = list(needs.values())
    findings = guard.unreached_needs(needs, listed, graph)

    not_installed = [name for name in listed if name not in graph]
    if not_installed:
        print("Listed but not installed here (their dependencies are not followed):", " ".join(not_installed))
    for note in notes:
        print("Note:", note)
    for what, reason in collector.missing:
        print(f"Not found by ldd: {what} ({reason})")
    if findings:
        print("\n".join(guard.describe(findings, args.list or "scripts/debian-packages.txt")))
        print(f"\n{len(needs)} files checked; add the packages above to {list_path}.")
        return 1
    if collector.missing:
        return 1
    print(f"{len(needs)} files from {len({o for n in needs for o in n.owners})} packages, "
          f"all brought by the {len(listed)} packages of {args.list or 'scripts/debian-packages.txt'} through Depends.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
