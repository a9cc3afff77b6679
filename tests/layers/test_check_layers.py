#!/usr/bin/env python3
"""The layer check finds each kind of fault in a small tree of its own, and passes a clean one."""
import tempfile
import unittest
from pathlib import Path

import check_layers

TABLE = """low|low||
mid|mid|low|
high|high|mid,low|
side|side|low|high:high/open.h
"""

GUIDE = """Text before.
<!-- layers: begin -->
| Layer | Folders | Depends on | May also include |
|---|---|---|---|
| low | `low/` | | |
| mid | `mid/` | low | |
| high | `high/` | mid, low | |
| side | `side/` | low | `high:high/open.h` |
<!-- layers: end -->
"""


class CheckLayersTest(unittest.TestCase):
    def run_check(self, files, table=TABLE, guide=GUIDE):
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                path = Path(root) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            (Path(root) / "layers.txt").write_text(table)
            (Path(root) / "guide.md").write_text(guide)
            layers = check_layers.read_table(Path(root) / "layers.txt")
            faults = check_layers.check(root, layers)
            if check_layers.read_guide(Path(root) / "guide.md") != layers:
                faults.append("guide differs")
            return faults

    def test_a_clean_tree_passes(self):
        self.assertEqual(self.run_check({
            "low/a.h": '#include <vector>\n#include "low/b.h"\n',
            "mid/m.cpp": '#include "mid/m.h"\n#include "low/a.h"\n',
            "side/s.cpp": '#include "high/open.h"\n#include "low/a.h"\n',
        }), [])

    def test_each_fault_is_reported(self):
        cases = [
            ("an include from a layer above", {"low/a.cpp": '#include "mid/m.h"\n'},
             "low/a.cpp: includes mid/m.h from the mid layer"),
            ("an include from a lower layer not declared", {"side/s.h": '#include "mid/m.h"\n'},
             "side/s.h: includes mid/m.h from the mid layer"),
            ("another header of the layer one header of which is open",
             {"side/s.cpp": '#include "high/closed.h"\n'}, "side/s.cpp: includes high/closed.h"),
            ("an include from outside every layer", {"high/h.cpp": '#  include "tests/t.h"\n'},
             "high/h.cpp: includes tests/t.h, which is in no layer"),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                faults = self.run_check(files)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(expected, faults[0])

    def test_a_dependency_that_is_not_below_is_a_fault(self):
        table = TABLE.replace("mid|mid|low|", "mid|mid|low,high|")
        faults = self.run_check({}, table=table, guide=GUIDE.replace("| low | |", "| low, high | |"))
        self.assertEqual(faults, ["mid: depends on high, which is not below it"])

    def test_a_guide_that_shows_another_table_is_a_fault(self):
        self.assertEqual(self.run_check({}, guide=GUIDE.replace("| mid, low |", "| mid |")),
                         ["guide differs"])


if __name__ == "__main__":
    unittest.main()
