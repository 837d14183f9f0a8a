#!/usr/bin/env python3
"""Writes the kept inputs of the XML readers' fuzz targets. Those named
"nested-40000" nest 40,000 elements deep behind what stops a streaming parser
at once while Qt's DOM builder reads on: an undeclared namespace prefix, an
undeclared entity, a control character and, for the readers of bytes, a byte
that is not UTF-8; and inside an entity declared past a parameter entity the
streaming parser cannot read, which it leaves unexpanded where the builder
expands it. Each once ended its target by a stack overflow in the DOM
builder. The others declare what made a reader read far more than they hold
or hid a declaration from the check: entities named from a letter number,
each referred to thousands of times or through another, an attribute list in
a parameter entity referred to thousands of times, a document type in
content, and one behind an external id whose literal holds "]>" and "[".
Each once ran its target out of memory or time."""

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

# Inputs that declare, by name: what goes before the root and what it holds,
# the references repeated to fill about the given number of bytes.
ROMAN_ONE = "\u2160".encode()
IDEOGRAPHIC_ZERO = "\u3007".encode()


def declaration_forms(budget, root):
    expansion = b"<b/>" * 1000
    references = (budget - len(expansion) - 64) // (len(ROMAN_ONE) + 2)
    attribute_lists = (budget - 64 - 256) // 4
    doctype = b"<!DOCTYPE " + root + b" "
    return {
        "letter-number-entity-u2160": (doctype + b'[<!ENTITY ' + ROMAN_ONE + b' "' + expansion + b'">]>',
                                       (b"&" + ROMAN_ONE + b";") * references),
        "letter-number-entity-u3007": (doctype + b'[<!ENTITY ' + IDEOGRAPHIC_ZERO + b' "' + expansion + b'">]>',
                                       (b"&" + IDEOGRAPHIC_ZERO + b";") * references),
        "letter-number-entity-chain": (doctype + b'[<!ENTITY ' + ROMAN_ONE + b' "' + expansion[:400] +
                                       b'"><!ENTITY ' + IDEOGRAPHIC_ZERO + b' "' +
                                       (b"&" + ROMAN_ONE + b";") * 100 + b'">]>',
                                       (b"&" + IDEOGRAPHIC_ZERO + b";") * (references // 2)),
        "attribute-list-in-a-parameter-entity": (doctype + b"[<!ENTITY % p \"<!ATTLIST a b CDATA 'x'>\">" +
                                                 b" %p;" * attribute_lists + b"]>", b"<a/>" * 64),
        "document-type-in-content": (b"", b'<!DOCTYPE s [<!ENTITY ' + ROMAN_ONE + b' "' + expansion + b'">]>' +
                                     (b"&" + ROMAN_ONE + b";") * references),
        "external-id-literal-holding-brackets": (doctype + b'SYSTEM "]>[" [<!ENTITY ' + ROMAN_ONE + b' "' +
                                                 expansion + b'">]>', (b"&" + ROMAN_ONE + b";") * references),
    }


# A document of each declaration form fills about this much; the kit's
# reply buffer takes 40,960 bytes at most.
DECLARATION_BYTES = 24 * 1024
KIT_REPLY_BYTES = 40 * 1024 - 256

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

# The readers that read no DOM, and the most each takes: the modem web
# interface's properties reader, and the kit's network list reader.
DECLARATION_ONLY_TARGETS = {
    "HttpModemReplyFuzz": [("properties", b"\x00", b"response", DECLARATION_BYTES)],
    "KitXmlReplyFuzz": [("networks", b"\x01", b"RovezOvudo", KIT_REPLY_BYTES)],
}


def document(head, root, held):
    return head + b"<" + root + b">" + held + b"</" + root + b">"


def inputs():
    for target, readers in TARGETS.items():
        for reader, front, root, reads_bytes in readers:
            for form, (head, held) in FORMS.items():
                if form == "byte-not-utf8" and not reads_bytes:
                    continue
                name = "-".join(part for part in (reader, form, "nested", str(DEPTH)) if part)
                yield target, name, front + document(head, root, held)
            for form, (head, held) in declaration_forms(DECLARATION_BYTES, root).items():
                yield target, "-".join(part for part in (reader, form) if part), front + document(head, root, held)
    for target, readers in DECLARATION_ONLY_TARGETS.items():
        for reader, front, root, budget in readers:
            for form, (head, held) in declaration_forms(budget, root).items():
                yield target, reader + "-" + form, front + document(head, root, held)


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
