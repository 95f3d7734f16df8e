#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# gui/layout.json cannot be half-read: each fault below stops CMake with a
# sentence that names it, and the file as it is makes the header the build uses.
# Usage: layout_file_test.py LAYOUT_CMAKE LAYOUT_JSON TEXTS_JSON BUILT_HEADER
import copy
import json
import subprocess
import sys
import tempfile
from pathlib import Path

layout_cmake, layout_json, texts_json, built_header = map(Path, sys.argv[1:5])
layout = json.loads(layout_json.read_text(encoding="utf-8"))


def control(data, window, name):
    return next(c for c in data["windows"][window]["controls"] if c["name"] == name)


def set_in(path, value):
    def change(data):
        *parents, last = path
        target = data
        for key in parents:
            target = target[key]
        target[last] = value
    return change


def remove_from(getter, key):
    return lambda data: getter(data).pop(key)


def leave_out_control(window, name):
    def change(data):
        data["windows"][window]["controls"].remove(control(data, window, name))
        data["windows"][window]["tabOrder"].remove(name)
    return change


# (what is wrong, how to make it so, what CMake must say)
FAULTS = [
    ("a rectangle of three numbers",
     lambda d: control(d, 1, "Command1").update(geometry=[336, 224, 97]), "has 3 numbers"),
    ("a fraction of a pixel",
     lambda d: control(d, 1, "Text1").update(geometry=[528, 136, 177.5, 57]), "not a whole number of pixels"),
    ("a rectangle written as text",
     lambda d: control(d, 0, "Command1").update(geometry="384 432 169 41"), "is a STRING, not a ARRAY"),
    ("a control without its size in points",
     remove_from(lambda d: control(d, 2, "Label4"), "points"), "points is missing"),
    ("a misspelt member",
     lambda d: control(d, 2, "Command1").update(geometery=[1, 2, 3, 4]), "\"geometery\" is not one of"),
    ("an objectName of no kind of control",
     lambda d: control(d, 0, "Label3").update(name="Caption3"), "is not a control's objectName"),
    ("two controls of one role",
     lambda d: control(d, 1, "Command4").update(role="homeButton"), "a second control is a homeButton"),
    ("a tab stop that is no control",
     set_in(["windows", 1, "tabOrder", 2], "Text2"), "names Text2, which is none of its controls"),
    ("a tab stop twice",
     set_in(["windows", 0, "tabOrder", 1], "Command1"), "names Command1 twice"),
    ("a medicine's button left out",
     leave_out_control(1, "Command8"), "no place for Atarax"),
    ("a medicine's button no medicine has",
     lambda d: control(d, 1, "Command4").update(role="medicine"), "no medicine of texts/texts.json.in has it"),
    ("a window left out", lambda d: d["windows"].pop(), "not the welcome, calculator and credits windows"),
]


def configure(folder, text):
    source = folder / "layout.json"
    source.write_text(text, encoding="utf-8")
    return subprocess.run(
        ["cmake", f"-DPROJECT_BINARY_DIR={folder}", f"-DDOSOLOGIA_TEXTS_JSON={texts_json}",
         f"-DDOSOLOGIA_LAYOUT_SOURCE={source}", "-P", str(layout_cmake)],
        capture_output=True, text=True, encoding="utf-8")


failures = []
with tempfile.TemporaryDirectory() as scratch:
    folder = Path(scratch)
    made = configure(folder, layout_json.read_text(encoding="utf-8"))
    header = folder / "generated" / "gui" / "recorded_layout.h"
    if made.returncode != 0:
        failures.append(f"the file as it is: refused\n{made.stderr}")
    elif header.read_text(encoding="utf-8") != built_header.read_text(encoding="utf-8"):
        failures.append("the file as it is: the header differs from the build's")

    cut = layout_json.read_text(encoding="utf-8")
    broken = [("a file cut short", cut[: len(cut) // 2], "")]
    for what, change, said in FAULTS:
        data = copy.deepcopy(layout)
        change(data)
        broken.append((what, json.dumps(data, ensure_ascii=False), said))
    for what, text, said in broken:
        result = configure(folder, text)
        # CMake wraps long messages: the sentence is matched with its blanks joined.
        message = " ".join(result.stderr.split())
        if result.returncode == 0:
            failures.append(f"{what}: accepted")
        elif said not in message:
            failures.append(f"{what}: refused without saying \"{said}\":\n{result.stderr}")

for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print(f"PASS: the layout as it is makes the build's header, and {len(FAULTS) + 1} faults are refused")
