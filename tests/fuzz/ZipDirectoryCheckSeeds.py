#!/usr/bin/env python3
"""Writes the seed corpus of ZipDirectoryCheckFuzz: the forms real writers make
(stored, deflated, data descriptors, a comment, zeros after the end record,
names starting with "./") and the end records the zip check refuses (past the
unpacking library's 16 KiB view, zip64, bytes in front, a directory declared
empty or short), each at the edge where the check turns."""

import argparse
import io
import os
import struct
import zipfile
import zlib

# The library looks for the end record only in the file's last 16 KiB.
LIBRARY_SEARCH_BYTES = 16 * 1024
END_RECORD_BYTES = 22
# Writers that write in blocks pad with zeros to a block of this many bytes.
PADDING_BLOCK_BYTES = 10240
# The longest comment whose end record the library still finds.
LONGEST_SEEN_COMMENT = LIBRARY_SEARCH_BYTES - END_RECORD_BYTES - 1


class Unseekable(io.RawIOBase):
    """A stream without seek, such as a pipe: the zip module then writes each
    entry's sizes in a data descriptor after its data."""

    def __init__(self):
        super().__init__()
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, chunk):
        self.data += chunk
        return len(chunk)


def zip_of(names, method=zipfile.ZIP_STORED, comment=b"", stream=None):
    """A zip of the names (a trailing "/" makes a folder), fixed in time."""
    out = stream if stream is not None else io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as archive:
        for name in names:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.external_attr = (0o40755 if name.endswith("/") else 0o100644) << 16
            archive.writestr(info, b"" if name.endswith("/") else name.encode() * 3)
        archive.comment = comment
    return bytes(out.data if stream is not None else out.getvalue())


def end_at(zip_bytes):
    return zip_bytes.rfind(b"PK\x05\x06")


def with_end_fields(zip_bytes, **fields):
    """The zip with end record fields replaced: entries, size, offset."""
    at = end_at(zip_bytes)
    disk, directory_disk, disk_entries, entries, size, offset, comment = struct.unpack(
        "<HHHHIIH", zip_bytes[at + 4:at + 22])
    entries = fields.get("entries", entries)
    size = fields.get("size", size)
    offset = fields.get("offset", offset)
    record = struct.pack("<HHHHIIH", disk, directory_disk, entries, entries, size, offset, comment)
    return zip_bytes[:at + 4] + record + zip_bytes[at + 22:]


def declaring_nothing_after_entries(zip_bytes, comment_bytes):
    """The zip's entries without their directory, then an end record declaring
    an empty directory right before it, with a comment of that many bytes."""
    at = struct.unpack("<I", zip_bytes[end_at(zip_bytes) + 16:end_at(zip_bytes) + 20])[0]
    return (zip_bytes[:at] + b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, 0, 0, 0, at, comment_bytes) +
            b"c" * comment_bytes)


def with_zip64_locator(zip_bytes):
    """A zip64 record and locator before the end record, whose count is all ones."""
    at = end_at(zip_bytes)
    entries, size, offset = struct.unpack("<HII", zip_bytes[at + 10:at + 20])
    record = b"PK\x06\x06" + struct.pack("<QHHIIQQQQ", 44, 45, 45, 0, 0, entries, entries, size, offset)
    locator = b"PK\x06\x07" + struct.pack("<IQI", 0, at, 1)
    moved = zip_bytes[:at] + record + locator + zip_bytes[at:]
    return with_end_fields(moved, entries=0xFFFF, offset=0xFFFFFFFF)


def streamed_folder_length_after(name, zeros):
    """No directory: a folder whose deflated data of that many zeros has its
    length only in a descriptor after it, then a file, read from the front."""
    plain = bytes(zeros)
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    deflated = packer.compress(plain) + packer.flush()
    crc = zlib.crc32(plain)
    folder = struct.pack("<IHHHIIIIHH", 0x04034B50, 20, 0x08, 8, 0, 0, 0, 0, len(name), 0) + name
    descriptor = struct.pack("<IIII", 0x08074B50, crc, len(deflated), len(plain))
    after = struct.pack("<IHHHIIIIHH", 0x04034B50, 20, 0, 0, 0, zlib.crc32(b"x"), 1, 1, 5, 0) + b"after" + b"x"
    return folder + deflated + descriptor + after + b"PK\x01\x02"


def seeds():
    three = zip_of(["a", "sub/", "sub/b"])
    # More entries than a directory spanning the library's whole view could hold.
    crowd = zip_of(["f%03d" % i for i in range(LIBRARY_SEARCH_BYTES // 46 + 1)])
    unseekable = Unseekable()
    yield "stored", three
    yield "deflated", zip_of(["a", "sub/b"], zipfile.ZIP_DEFLATED)
    yield "data-descriptors", zip_of(["a", "sub/b"], zipfile.ZIP_DEFLATED, stream=unseekable)
    yield "dot-slash-names", zip_of(["./", "./a", "./sub/", "./sub/b"])
    yield "comment-seen", zip_of(["a"], comment=b"c" * LONGEST_SEEN_COMMENT)
    yield "comment-past-view", zip_of(["a"], comment=b"c" * (LONGEST_SEEN_COMMENT + 1))
    yield "zeros-below-block", three + bytes(PADDING_BLOCK_BYTES - 1)
    yield "zeros-of-a-block", three + bytes(PADDING_BLOCK_BYTES)
    yield "zeros-then-byte", three + bytes(100) + b"x"
    yield "comment-and-zeros-past-view", zip_of(["a"], comment=b"c" * 8000) + bytes(8400)
    yield "empty-directory-seen-after-entries", declaring_nothing_after_entries(crowd, LONGEST_SEEN_COMMENT)
    yield "empty-directory-past-view-after-entries", declaring_nothing_after_entries(crowd, LONGEST_SEEN_COMMENT + 1)
    yield "end-record-in-the-comment", zip_of(["a"], comment=b"PK\x05\x06" + bytes(18))
    yield "end-record-first-with-comment", b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, 0, 0, 0, 0, 5) + b"hello"
    yield "more-entries-than-the-bound", crowd
    yield "crowd-declared-as-one", with_end_fields(crowd, entries=1)
    yield "zip64-locator", with_zip64_locator(three)
    yield "bytes-in-front", b"#!/bin/sh\nexit 0\n" + three
    yield "no-end-record", three[:end_at(three)]
    yield "streamed-folder-length-after", streamed_folder_length_after(b"./", 1024 * 1024)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", nargs="?",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus",
                                             "ZipDirectoryCheckFuzz"),
                        help="where the seeds go (default: the target's corpus beside this script)")
    folder = parser.parse_args().folder
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(folder, name), "wb") as seed:
            seed.write(data)


if __name__ == "__main__":
    main()
