#!/usr/bin/env python3
"""Puts a zip's entries in the order of their names, byte for byte as they
were otherwise. cpack writes them in the order the file system lists the
staged folder, which differs from one file system to another (ext4 hashes the
names with a seed of its own, tmpfs lists the newest first), so that the same
files gave other zips on other machines. Each entry's local header and data
are moved whole; the central directory follows them, with the new offsets.
    zip_sorted.py FILE.zip..."""
import struct
import sys

END = b"PK\x05\x06"
CENTRAL = b"PK\x01\x02"


def sort_entries(path: str) -> None:
    with open(path, "rb") as archive:
        data = archive.read()
    end = data.rfind(END)
    if end < 0:
        sys.exit(f"{path}: no end of central directory")
    if data[end - 20:end - 16] == b"PK\x06\x07":
        sys.exit(f"{path}: a zip64 archive, which this does not rewrite")
    count, size, start = struct.unpack_from("<HII", data, end + 10)
    entries = []  # (name, local offset, central record)
    at = start
    for _ in range(count):
        if data[at:at + 4] != CENTRAL:
            sys.exit(f"{path}: a broken central directory")
        name_length, extra_length, comment_length = struct.unpack_from("<HHH", data, at + 28)
        length = 46 + name_length + extra_length + comment_length
        offset = struct.unpack_from("<I", data, at + 42)[0]
        entries.append((data[at + 46:at + 46 + name_length], offset, bytearray(data[at:at + length])))
        at += length
    if at != start + size:
        sys.exit(f"{path}: the central directory's size does not add up")
    # Each entry's local part runs to the next one's, the last to the central directory.
    bounds = sorted(offset for _, offset, _ in entries) + [start]
    if bounds[0] != 0:
        sys.exit(f"{path}: data before the first entry")
    local = {offset: data[offset:bounds[i + 1]] for i, offset in enumerate(bounds[:-1])}
    out = bytearray()
    central = bytearray()
    for name, offset, record in sorted(entries, key=lambda entry: entry[0]):
        struct.pack_into("<I", record, 42, len(out))
        out += local[offset]
        central += record
    rest = bytearray(data[end:])
    struct.pack_into("<I", rest, 16, len(out))
    out += central + rest
    if out != data:
        with open(path, "wb") as archive:
            archive.write(out)


if __name__ == "__main__":
    for name in sys.argv[1:]:
        sort_entries(name)
