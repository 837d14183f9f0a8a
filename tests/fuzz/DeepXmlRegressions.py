#!/usr/bin/env python3
"""Writes the kept inputs of the XML readers' fuzz targets that nest 40,000
elements deep behind what stops a streaming parser at once while Qt's DOM
builder reads on: an undeclared namespace prefix, an undeclared entity, a
control character and, for the readers of bytes, a byte that is not UTF-8;
and inside an entity declared past a parameter entity the streaming parser
cannot read, which it leaves unexpanded where the builder expands it. Each
once ended its target by a stack overflow in the DOM builder."""

import argparse
import os

DEPTH = 40000

# What goes before the root and what it holds, by the name of the kept input.
FORMS = {
    "prefix": (b"", b"<p:a>" * DEPTH),
    "undeclared-entity": (b"", b"&zz;" + b"<a>" * DEPTH),
    "control-character": (b"", b"\x01" + b"<a>" * DEPTH),
    "byte-not-utf8": (b"", b"\xff" + b"<a>" * DEPTH),
    "entity-past-unread-parameter-entity": (b'<!DOCTYPE r [<!ENTITY % x SYSTEM "x.dtd"> %x; <!ENTITY e "' +
                                            b"<a>" * DEPTH + b"</a>" * DEPTH + b'">]>', b"&e;"),
}

# Each target's inputs: the input's name, the bytes in front of the
# document (the byte that picks the reader), the root, and whether the
# reader reads bytes, which a byte that is not UTF-8 reaches as it is.
TARGETS = {
    "ProfileFilesFuzz": [("custom", b"\x00", b"NetworkProfiles", False),
                         ("defaults", b"\x01", b"Profiles", True)],
    "NetworkNamesFuzz": [("", b"", b"Networks", True)],
    "ScriptXmlDocumentFuzz": [("", b"", b"html", True)],
    "UpdateRegistryFuzz": [("", b"\x00", b"UpdateRegistry", False)],
}


def inputs():
    for target, readers in TARGETS.items():
        for reader, front, root, reads_bytes in readers:
            for form, (head, held) in FORMS.items():
                if form == "byte-not-utf8" and not reads_bytes:
                    continue
                name = "-".join(part for part in (reader, form, "nested", str(DEPTH)) if part)
                document = head + b"<" + root + b">" + held + b"</" + root + b">"
                yield target, name, front + document


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", nargs="?",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "regressions"),
                        help="the folder of the targets' kept inputs (default: the one beside this script)")
    folder = parser.parse_args().folder
    for target, name, data in inputs():
        os.makedirs(os.path.join(folder, target), exist_ok=True)
        with open(os.path.join(folder, target, name), "wb") as kept:
            kept.write(data)


if __name__ == "__main__":
    main()
