#!/usr/bin/env python3
"""Makes a PE program's import section (.idata) writable, as a delay-loaded
program needs: the helper that loads a delay-loaded DLL on its first call
writes the function's address into the import address table there. GNU ld
2.44 (Debian 13's MinGW-w64 binutils) marks .idata read-only, and the first
delay-loaded call then faults; earlier versions, and the fix binutils made
later ("restore writable idata section, needed for delay load"), leave it
writable, and such a program is left as it is, byte for byte.
    pe_writable_idata.py PROGRAM.exe"""
import struct
import sys

IMAGE_SCN_MEM_WRITE = 0x80000000


def pe_header(image: bytearray, path: str) -> int:
    """Where the PE signature is, and with it the headers; exits if none."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"{path}: not a PE program")
    return pe


def main(path: str) -> None:
    with open(path, "r+b") as exe:
        image = bytearray(exe.read())
        pe = pe_header(image, path)
        sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
        checksum_at = pe + 24 + 64
        table = pe + 24 + optional_size
        for i in range(sections):
            entry = table + 40 * i
            if image[entry:entry + 8].rstrip(b"\0") != b".idata":
                continue
            flags = struct.unpack_from("<I", image, entry + 36)[0]
            if flags & IMAGE_SCN_MEM_WRITE:
                return
            struct.pack_into("<I", image, entry + 36, flags | IMAGE_SCN_MEM_WRITE)
            # A checksum, where the linker wrote one, must follow.
            if struct.unpack_from("<I", image, checksum_at)[0]:
                struct.pack_into("<I", image, checksum_at, pe_checksum(image, checksum_at))
            exe.seek(0)
            exe.write(image)
            return
        sys.exit(f"{path}: no .idata section")


def pe_checksum(image: bytearray, checksum_at: int) -> int:
    """The PE image checksum: 16-bit one's-complement sum of the file, the
    checksum field taken as 0, plus the file's length."""
    data = bytes(image[:checksum_at]) + b"\0\0\0\0" + bytes(image[checksum_at + 4:])
    if len(data) % 2:
        data += b"\0"
    total = 0
    for (word,) in struct.iter_unpack("<H", data):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    return (total & 0xFFFF) + len(image)


if __name__ == "__main__":
    main(sys.argv[1])
