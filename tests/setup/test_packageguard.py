"""The Debian package guard's decision on recorded and made-up input."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import packageguard as guard  # noqa: E402

FIXTURES = os.environ.get("FL_SETUP_FIXTURES", os.path.join(HERE, "..", "fixtures", "setup"))
SOURCE = os.path.join(HERE, "..", "..")


# What the guard treats as part of the shell, not as programs.
BUILTINS = set(subprocess.run(["bash", "-c", "compgen -b; compgen -k"], capture_output=True, text=True).stdout.split())


def fixture(name):
    with open(os.path.join(FIXTURES, name), encoding="utf-8") as f:
        return f.read()


def recorded_needs(text):
    needs = []
    for line in text.splitlines():
        if line.strip() and not line.startswith("#"):
            path, owners, reason = line.split("\t")
            needs.append(guard.Need(path, tuple(owners.split(",")), reason))
    return needs


def status(*packages):
    """dpkg-query lines for made-up packages: (name, depends[, extra fields])."""
    lines = []
    for name, depends, *rest in packages:
        extra = dict(rest[0]) if rest else {}
        lines.append(
            "\t".join(
                [
                    name,
                    extra.get("status", "installed"),
                    extra.get("essential", "no"),
                    extra.get("priority", "optional"),
                    extra.get("provides", ""),
                    extra.get("predepends", ""),
                    depends,
                    extra.get("recommends", ""),
                ]
            )
        )
    return "\n".join(lines) + "\n"


class RecordedQtCharts(unittest.TestCase):
    """The fault a fresh machine showed: Qt6Charts' CMake files need
    Qt6OpenGL's, which qt6-base-dev only recommends."""

    def setUp(self):
        self.graph = guard.parse_dpkg_status(fixture("qt6-charts-dpkg-status.txt"))
        self.needs = recorded_needs(fixture("qt6-charts-needs.tsv"))

    def test_old_list_names_libqt6opengl6_dev_and_the_cmake_file(self):
        listed = guard.read_package_list(fixture("debian-packages-before-opengl.txt"))
        findings = guard.unreached_needs(self.needs, listed, self.graph)
        self.assertEqual([f.package for f in findings], ["libqt6opengl6-dev"])
        paths = [n.path for n in findings[0].needs]
        self.assertIn("/usr/lib/x86_64-linux-gnu/cmake/Qt6OpenGL/Qt6OpenGLConfig.cmake", paths)
        self.assertEqual(findings[0].recommended_by, ["qt6-base-dev"])
        report = "\n".join(guard.describe(findings))
        self.assertIn("libqt6opengl6-dev", report)
        self.assertIn("Qt6OpenGLConfig.cmake  (read by CMake's configure step)", report)
        self.assertIn("only recommended by qt6-base-dev", report)

    def test_committed_list_brings_them_all(self):
        with open(os.path.join(SOURCE, "scripts", "debian-packages.txt"), encoding="utf-8") as f:
            listed = guard.read_package_list(f.read())
        self.assertIn("libqt6opengl6-dev", listed)
        self.assertEqual(guard.unreached_needs(self.needs, listed, self.graph), [])


class Reachability(unittest.TestCase):
    """What apt installs without recommended packages, case by case."""

    GRAPH = status(
        ("app", "lib-a, lib-b | lib-c, virtual-x, debconf (>= 0.5) | debconf-2.0", {"predepends": "pre-a", "recommends": "rec-a"}),
        ("lib-a", "libc6:any (>= 2.36)"),
        ("lib-b", ""),
        ("lib-c", ""),
        ("pre-a", ""),
        ("rec-a", ""),
        ("x-impl", "", {"provides": "virtual-x (= 1)"}),
        ("debconf", "", {"priority": "required", "provides": "debconf-2.0"}),
        ("two-ways", "virtual-y"),
        ("y-one", "", {"provides": "virtual-y"}),
        ("y-two", "", {"provides": "virtual-y"}),
        ("first-missing", "not-installed | lib-c"),
        ("libc6", ""),
        ("coreutils", "", {"essential": "yes"}),
        ("removed", "", {"status": "config-files"}),
    )

    def test_cases(self):
        graph = guard.parse_dpkg_status(self.GRAPH)
        cases = [
            # (roots, package, reached?)
            (["app"], "lib-a", True),  # Depends
            (["app"], "libc6", True),  # through two levels, ':any' and version dropped
            (["app"], "pre-a", True),  # Pre-Depends
            (["app"], "rec-a", False),  # Recommends are not installed
            (["app"], "lib-b", True),  # the first alternative is what apt takes
            (["app"], "lib-c", False),  # ... not the second
            (["app", "lib-c"], "lib-b", False),  # unless another is already there
            (["app"], "x-impl", True),  # the one provider of a virtual package
            (["two-ways"], "y-one", False),  # several providers: apt's pick is unknown
            (["first-missing"], "lib-c", False),  # first alternative unknown here
            (["virtual-x"], "x-impl", True),  # a listed virtual package
            ([], "removed", False),  # only installed packages count
        ]
        for roots, package, expected in cases:
            with self.subTest(roots=roots, package=package):
                self.assertEqual(package in guard.reachable(roots, graph), expected)

    def test_base_system_and_unowned_files(self):
        graph = guard.parse_dpkg_status(self.GRAPH)
        self.assertEqual(guard.base_system(graph), {"coreutils", "debconf"})
        needs = [
            guard.Need("/usr/bin/cat", ("coreutils",), "called by a script"),
            guard.Need("/usr/lib/librec.so", ("rec-a",), "loaded by a test"),
            guard.Need("/usr/lib/shared.so", ("lib-c", "lib-b"), "loaded by a test"),
            guard.Need("/opt/local/bin/tool", (), "called by a script"),
        ]
        findings = guard.unreached_needs(needs, ["app"], graph)
        self.assertEqual([(f.package, [n.path for n in f.needs]) for f in findings],
                         [("rec-a", ["/usr/lib/librec.so"]), (None, ["/opt/local/bin/tool"])])
        self.assertEqual(findings[0].recommended_by, ["app"])


class Parsers(unittest.TestCase):
    def test_package_list(self):
        self.assertEqual(guard.read_package_list("# comment\n g++ \n\nqt6-base-dev # why\n"), ["g++", "qt6-base-dev"])

    def test_dpkg_search(self):
        text = (
            "diversion by postgresql-common from: /usr/bin/pg_config\n"
            "postgresql-common, libpq-dev: /usr/bin/pg_config\n"
            "libqt6core6:amd64: /usr/lib/x86_64-linux-gnu/libQt6Core.so.6\n"
        )
        self.assertEqual(guard.parse_dpkg_search(text), {
            "/usr/bin/pg_config": {"postgresql-common", "libpq-dev"},
            "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6": {"libqt6core6"},
        })

    def test_ldd(self):
        text = (
            "/b/bin/tool:\n"
            "\tlinux-vdso.so.1 (0x00007ffd)\n"
            "\tlibQt6Core.so.6 => /lib/x86_64-linux-gnu/libQt6Core.so.6 (0x00007f)\n"
            "\tlibgone.so.1 => not found\n"
            "\t/lib64/ld-linux-x86-64.so.2 (0x00007f)\n"
        )
        self.assertEqual(guard.parse_ldd(text), {"/b/bin/tool": [
            "/lib/x86_64-linux-gnu/libQt6Core.so.6", "libgone.so.1 (not found)", "/lib64/ld-linux-x86-64.so.2"]})

    def test_cmake_rerun_inputs(self):
        text = (
            "build foo.o: CXX_COMPILER foo.cpp\n"
            "build build.ninja: RERUN_CMAKE /b/CMakeFiles/cmake.verify_globs | /usr/lib/cmake/A$ B/AConfig.cmake $\n"
            "    /usr/share/cmake-3.25/Modules/FindGTest.cmake CMakeCache.txt\n"
            "  pool = console\n"
        )
        self.assertEqual(guard.ninja_statement_inputs(text, "build.ninja"), [
            "/b/CMakeFiles/cmake.verify_globs", "/usr/lib/cmake/A B/AConfig.cmake",
            "/usr/share/cmake-3.25/Modules/FindGTest.cmake", "CMakeCache.txt"])

    def test_linker_dependency_file(self):
        text = "shapefuzz: \\\n  /lib/x86_64-linux-gnu/crti.o \\\n  /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a\n"
        self.assertEqual(guard.parse_depfile(text), {
            "/lib/x86_64-linux-gnu/crti.o", "/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a"})

    def test_shell_programs_of_the_test_server_script(self):
        with open(os.path.join(SOURCE, "scripts", "pg-test-server.sh"), encoding="utf-8") as f:
            commands, from_folders = guard.shell_programs(f.read(), BUILTINS)
        self.assertTrue({"pg_config", "ls", "sort", "tail", "runuser", "mkdir", "chown", "cat", "rm"} <= commands)
        self.assertEqual(from_folders, {"initdb", "pg_ctl"})
        self.assertFalse({"start", "stop", "usage", "postgres", "echo", "true"} & commands)

    def test_shell_programs_of_setup_constructs(self):
        script = (
            "mapfile -t packages < <(sed -e 's/#.*//' list)\n"
            "for p in \"${packages[@]}\"; do\n"
            "    if ! dpkg-query -W \"$p\" 2>/dev/null | grep -q ok; then echo \"${#missing[@]}\"; fi\n"
            "done\n"
            "[ \"$(id -u)\" = 0 ] || sudo=sudo\n"
            "DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y x  # not: comment-word\n"
            "cmake --build \"$build\" --parallel \"$(nproc)\"\n"
        )
        commands, _ = guard.shell_programs(script, BUILTINS)
        self.assertEqual(commands, {"sed", "dpkg-query", "grep", "id", "apt-get", "cmake", "nproc"})

    def test_cpp_programs(self):
        text = (
            'int runProgram(const QString& program, const QStringList& arguments);\n'
            'sqlite.start("sqlite3", {path});\n'
            'runProgram(QStringLiteral("shpdump"), {});\n'
            'QStandardPaths::findExecutable(QStringLiteral("strip"));\n'
            'run("init"); runTool({"check", con});\n'
        )
        helpers = guard.cpp_program_helpers([text])
        self.assertEqual(helpers, {"runProgram"})
        self.assertEqual(guard.cpp_programs(text, helpers), {"sqlite3", "shpdump", "strip"})

    def test_qt_plugins(self):
        text = 'QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name); qputenv("QT_QPA_PLATFORM", "offscreen");'
        self.assertEqual(guard.qt_plugins(text), {("sqldrivers", "QPSQL"), ("platforms", "offscreen")})
        self.assertTrue(guard.qt_plugin_matches("libqsqlpsql.so", "QPSQL"))
        self.assertTrue(guard.qt_plugin_matches("libqsqlite.so", "QSQLITE"))
        self.assertTrue(guard.qt_plugin_matches("libqoffscreen.so", "offscreen"))
        self.assertFalse(guard.qt_plugin_matches("libqsqlite.so", "QPSQL"))


if __name__ == "__main__":
    unittest.main()
