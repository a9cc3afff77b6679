#!/usr/bin/env python3
"""Checks the game's layering: every include of a project header from a layer's folders must
name a header of the same layer, of a layer it depends on, or one of the single headers it is
allowed beyond those; a layer depends only on layers below it; and the architecture guide shows
the very table the build declares.

    check_layers.py SOURCE_DIR LAYER_TABLE [GUIDE]

LAYER_TABLE is the file the build writes (one line per layer, bottom first:
name|folder,...|dependency,...|layer:header,...). Prints every fault and exits 1 if any.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def read_table(path):
    layers = []
    for line in Path(path).read_text().splitlines():
        if not line.strip():
            continue
        name, folders, depends, also = (line.split("|") + ["", "", ""])[:4]
        split = lambda text: [item for item in text.split(",") if item]
        layers.append({"name": name, "folders": split(folders), "depends": split(depends),
                       "also": split(also)})
    return layers


def read_guide(path):
    """The table between the guide's layer markers, in the build's form."""
    text = Path(path).read_text()
    match = re.search(r"<!-- layers: begin -->(.*?)<!-- layers: end -->", text, re.S)
    if not match:
        return None
    rows = [row for row in match.group(1).strip().splitlines() if row.startswith("|")][2:]
    layers = []
    for row in rows:
        cells = [cell.strip() for cell in row.strip().strip("|").split("|")]
        cells += [""] * (4 - len(cells))
        words = lambda cell: [w.strip("`/ ") for w in re.split(r",\s*", cell) if w.strip("`/ ")]
        layers.append({"name": cells[0].strip("`"), "folders": words(cells[1]),
                       "depends": words(cells[2]), "also": words(cells[3])})
    return layers


def check(source_dir, layers):
    faults = []
    order = [layer["name"] for layer in layers]
    # A layer's entry is a folder, or a single file that belongs to it rather than to the layer
    # of the folder it lies in (the program's entry point in shell/).
    owner = {folder: layer["name"] for layer in layers for folder in layer["folders"]
             if "." not in folder}
    claimed = {entry: layer["name"] for layer in layers for entry in layer["folders"]
               if "." in entry}
    for position, layer in enumerate(layers):
        for dependency in layer["depends"]:
            if dependency not in order:
                faults.append(f"{layer['name']}: depends on an unknown layer {dependency}")
            elif order.index(dependency) >= position:
                faults.append(f"{layer['name']}: depends on {dependency}, which is not below it")
        allowed = {layer["name"], *layer["depends"]}
        singles = {also.split(":", 1)[1] for also in layer["also"] if ":" in also}
        files = []
        for entry in layer["folders"]:
            if entry in claimed:
                files.append((Path(source_dir) / entry, entry))
                continue
            for path in sorted((Path(source_dir) / entry).glob("*")):
                name = f"{entry}/{path.name}"
                if path.suffix in (".h", ".cpp") and name not in claimed:
                    files.append((path, name))
        for path, where in files:
            text = path.read_text(errors="replace")
            for included in INCLUDE.findall(text):
                top = included.split("/", 1)[0] if "/" in included else None
                if top is None or included in singles:
                    continue
                if top not in owner:
                    faults.append(f"{where}: includes {included}, which is in no layer")
                elif owner[top] not in allowed:
                    faults.append(f"{where}: includes {included} from the {owner[top]} "
                                  f"layer, which {layer['name']} does not depend on")
    return faults


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    layers = read_table(argv[2])
    faults = check(argv[1], layers)
    if len(argv) == 4:
        shown = read_guide(argv[3])
        if shown is None:
            faults.append(f"{argv[3]}: no table between <!-- layers: begin --> and end")
        elif shown != layers:
            faults.append(f"{argv[3]}: its layer table differs from the build's:\n"
                          f"  guide: {shown}\n  build: {layers}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
