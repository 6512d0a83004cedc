#!/usr/bin/env python3
"""The write and --check paths every content generator goes through (generated.py).

If check() passed stale files, every generator's up-to-date test would pass
whatever the committed files hold; these cases make sure it does not.
"""
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generated  # noqa: E402

# Outside the repository, so messages show it as given.
SCRIPT = "/elsewhere/make_things.py"


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def committed(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def run_check(self, outputs):
        err = io.StringIO()
        return generated.check(outputs, SCRIPT, err), err.getvalue()

    def test_each_committed_file_against_what_is_made(self):
        # (what is on disk or None for no file, what the generator makes, status, the message)
        cases = [
            (b'{"a": 1}\n', '{"a": 1}\n', 0, None),
            (b'{"a": 1}\n', '{"a": 2}\n', 1, ":1: differs from what /elsewhere/make_things.py makes"),
            (b'[\n 1,\n 2\n]\n', '[\n 1,\n 3\n]\n', 1, ":3: differs"),
            (b'{"a": 1}\n', '{"a": 1}', 1, "differs"),        # only the last newline
            (b'{"a": 1}\r\n', '{"a": 1}\n', 1, "differs"),    # line endings count
            (b'{"a": 1}\n\n', '{"a": 1}\n', 1, ":2: differs"),  # a line more on disk
            (None, '{"a": 1}\n', 1, "missing: run python3 /elsewhere/make_things.py"),
            # Images are made as bytes and compared byte for byte.
            (b"\x89PNG\x00\xff", b"\x89PNG\x00\xff", 0, None),
            (b"\x89PNG\x00\xff", b"\x89PNG\x00\xfe", 1, "differs"),
        ]
        for disk, made, status, message in cases:
            with self.subTest(disk=disk, made=made):
                target = self.path("out.json")
                if os.path.exists(target):
                    os.remove(target)
                if disk is not None:
                    self.committed("out.json", disk)
                rc, err = self.run_check({target: made})
                self.assertEqual(rc, status)
                if message is None:
                    self.assertEqual(err, "")
                else:
                    self.assertIn(target, err)
                    self.assertIn(message, err)

    def test_names_only_the_stale_file_among_several(self):
        self.committed("a.json", b"A\n")
        self.committed("b.json", b"B\n")
        self.committed("c.json", b"C\n")
        rc, err = self.run_check({self.path("a.json"): "A\n", self.path("b.json"): "b\n", self.path("c.json"): "C\n"})
        self.assertEqual(rc, 1)
        self.assertEqual(err.splitlines(), [f"{self.path('b.json')}:1: differs from what {SCRIPT} makes: "
                                            f"run python3 {SCRIPT}"])

    def test_write_then_check_agree(self):
        # Into a folder that does not exist yet, bytes as made ("\n" stays "\n").
        outputs = {self.path("deep/er/x.json"): '{\n "x": 1\n}\n', self.path("y.json"): "y\n"}
        out, err = io.StringIO(), io.StringIO()
        self.assertEqual(generated.write(outputs, out, err), 0)
        self.assertEqual(err.getvalue(), "")
        with open(self.path("deep/er/x.json"), "rb") as f:
            self.assertEqual(f.read(), b'{\n "x": 1\n}\n')
        self.assertEqual(self.run_check(outputs), (0, ""))

    def test_write_reports_a_file_it_cannot_write(self):
        os.mkdir(self.path("taken.json"))  # a folder where the file should go
        out, err = io.StringIO(), io.StringIO()
        rc = generated.write({self.path("taken.json"): "x\n", self.path("ok.json"): "ok\n"}, out, err)
        self.assertEqual(rc, 1)
        self.assertIn("taken.json: cannot write it", err.getvalue())
        self.assertTrue(os.path.isfile(self.path("ok.json")))  # the others are still written

    def test_main_check_writes_nothing_and_sets_the_exit_status(self):
        target = self.path("m.json")
        self.committed("m.json", b"old\n")
        saved = sys.stderr
        sys.stderr = io.StringIO()
        try:
            with self.assertRaises(SystemExit) as stale:
                generated.main(SCRIPT, lambda args: {target: "new\n"}, "test", argv=["--check"])
            with self.assertRaises(SystemExit) as fresh:
                generated.main(SCRIPT, lambda args: {target: "old\n"}, "test", argv=["--check"])
        finally:
            sys.stderr = saved
        self.assertEqual(stale.exception.code, 1)
        self.assertEqual(fresh.exception.code, 0)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"old\n")


if __name__ == "__main__":
    unittest.main()
