#!/usr/bin/env python3
"""scripts/check-layers on small trees made here: an include that reaches
up a layer, a GL or SDL header in a headless library and a test helper in
library code fail; includes down the layers, within a folder and from tests
pass; the real tree passes."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-layers")


def run(root):
    p = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return p.returncode, p.stdout


def tree(files):
    d = tempfile.TemporaryDirectory()
    for rel, text in files.items():
        path = os.path.join(d.name, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    return d


class CheckLayers(unittest.TestCase):
    def test_the_real_tree_passes(self):
        code, out = run(ROOT)
        self.assertEqual((code, out), (0, ""))

    def test_each_case(self):
        cases = [
            # (what, file, text, fails)
            ("dungeon reaching up into the editor", "src/dungeon/a.cpp", '#include "editor/editor_view.h"\n', True),
            ("host knowing the editor", "src/host/a.cpp", '#include "editor/editor_hotkeys.h"\n', True),
            ("core reaching the dungeon", "src/core/a.h", '  #  include "dungeon/dungeon.h"\n', True),
            ("platform reaching core", "src/platform/a.cpp", '#include "core/log.h"\n', True),
            ("mapview reaching the host", "src/mapview/a.cpp", '#include "host/gui.h"\n', True),
            ("gdat reaching the dungeon", "src/gdat/a.cpp", '#include "dungeon/dungeon.h"\n', True),
            ("the world reaching the host", "src/engine/world/a.cpp", '#include "host/server_ui.h"\n', True),
            ("the runtime reaching the editor", "src/engine/runtime/a.cpp", '#include "editor/editor_view.h"\n', True),
            ("the renderer reaching the application", "src/engine/render/a.cpp", '#include "app/app_run.h"\n', True),
            ("editor reaching the formats", "src/editor/a.cpp", '#include "formats/x.h"\n', True),
            ("SDL in the dungeon library", "src/dungeon/a.cpp", "#include <SDL.h>\n", True),
            ("GL in the world", "src/engine/world/a.cpp", "#include <GL/gl.h>\n", True),
            ("a test helper in library code", "src/core/a.cpp", '#include "support/test_support.h"\n', True),
            ("a folder that is no library", "src/app/a.cpp", '#include "nowhere/x.h"\n', True),
            ("a dungeon test using the editor", "tests/dungeon/a_test.cpp", '#include "editor/editor_view.h"\n', True),
            ("a core test using a dungeon test helper", "tests/core/a_test.cpp", '#include "support/dungeon/x.h"\n', True),
            ("a dungeon test helper using the editor", "tests/support/dungeon/x.h", '#include "editor/editor_view.h"\n', True),
            ("a mapview test using a dungeon test helper", "tests/mapview/a_test.cpp",
             '#include "support/dungeon/x.h"\n#include "support/core/y.h"\n', False),
            ("editor on host, mapview and dungeon", "src/editor/a.cpp",
             '#include "host/gui.h"\n#include "mapview/map_images.h"\n#include "dungeon/dungeon.h"\n#include "gdat/x.h"\n', False),
            ("formats on gdat and dungeon", "src/formats/a.cpp", '#include "gdat/x.h"\n#include "dungeon/dungeon.h"\n', False),
            ("the world on formats", "src/engine/world/a.cpp", '#include "formats/x.h"\n#include "engine/world/b.h"\n', False),
            ("the renderer on the runtime, the host and GL", "src/engine/render/a.cpp",
             '#include "engine/runtime/x.h"\n#include "host/gui.h"\n#include <GL/gl.h>\n', False),
            ("the application on everything", "src/app/a.cpp",
             '#include "editor/editor_view.h"\n#include "engine/render/x.h"\n#include "formats/x.h"\n', False),
            ("a header of the same folder", "src/core/a.cpp", '#include "b.h"\n', False),
            ("SDL in the host", "src/host/a.cpp", "#include <SDL.h>\n", False),
            ("an editor test on the host's test source", "tests/editor/a_test.cpp",
             '#include "host/ui_scripted_source.h"\n#include "support/test_support.h"\n', False),
            ("black-box tests on test fixtures", "tests/blackbox/a_test.cpp", '#include "dungeon/fixtures/x.h"\n', False),
            ("a commented-out line is no include", "src/core/a.cpp", '// #include "editor/x.h"\n', False),
        ]
        for what, rel, text, fails in cases:
            with self.subTest(what):
                with tree({rel: text}) as d:
                    code, out = run(d)
                self.assertEqual(code, 1 if fails else 0, out)
                if fails:
                    self.assertTrue(out.startswith(rel + ":"), out)

    def test_an_upward_include_added_to_a_copy_of_the_tree_fails(self):
        with tempfile.TemporaryDirectory() as d:
            for top in ("src", "tests", "tools"):
                subprocess.run(["cp", "-r", os.path.join(ROOT, top), d], check=True)
            with open(os.path.join(d, "src", "dungeon", "dungeon.cpp"), "a") as f:
                f.write('#include "editor/editor_view.h"\n')
            code, out = run(d)
        self.assertEqual(code, 1)
        self.assertRegex(out, r'^src/dungeon/dungeon\.cpp:\d+: dungeon may not include "editor/editor_view\.h"')


if __name__ == "__main__":
    unittest.main()
