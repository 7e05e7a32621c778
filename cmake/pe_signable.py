#!/usr/bin/env python3
"""Gives a PE file the shape an Authenticode signature leaves behind once
removed, so that `osslsigncode remove-signature` on a signed copy gives back
these very bytes: its length padded with zeros to a multiple of 8 (a signature
is appended at such a boundary, and removing it leaves the padding), and the
image checksum written (signing and removing both write it; MinGW's linker and
makensis write zero). Windows reads neither for a program or an installer; an
installer's own integrity check covers its data, not the padding after it. A
file already in that shape is left as it is, byte for byte.
    pe_signable.py FILE.exe..."""
import struct
import sys

from pe_writable_idata import pe_checksum, pe_header


def make_signable(path: str) -> None:
    with open(path, "rb") as exe:
        image = bytearray(exe.read())
    pe = pe_header(image, path)
    checksum_at = pe + 24 + 64
    # The certificate table's entry: a signed file is signed already.
    magic = struct.unpack_from("<H", image, pe + 24)[0]
    security_at = pe + 24 + (144 if magic == 0x20B else 128)
    if struct.unpack_from("<II", image, security_at) != (0, 0):
        sys.exit(f"{path}: carries a signature already")
    before = bytes(image)
    image += b"\0" * (-len(image) % 8)
    struct.pack_into("<I", image, checksum_at, pe_checksum(image, checksum_at))
    if image != before:
        with open(path, "wb") as exe:
            exe.write(image)


if __name__ == "__main__":
    for name in sys.argv[1:]:
        make_signable(name)
