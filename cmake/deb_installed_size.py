#!/usr/bin/env python3
"""Writes a .deb's Installed-Size as dpkg-gencontrol counts it.

cpack sums the sizes the file system gives every staged file and folder, and
a folder's size is the file system's own (4096 bytes on ext4, a few dozen on
a tmpfs), so the same package packed on another file system says another
size. dpkg-gencontrol's count depends on the package alone: each regular file
and symlink its size in KiB, rounded up, and every other entry 1 KiB. The
control member is written again only if its figure differs; everything else
in the package, member headers included, is kept as it was.

    deb_installed_size.py PACKAGE.deb
"""
import gzip
import io
import lzma
import math
import re
import sys
import tarfile

AR_MAGIC = b"!<arch>\n"


def ar_members(data):
    if not data.startswith(AR_MAGIC):
        sys.exit(f"{sys.argv[1]}: not an ar archive")
    members, offset = [], len(AR_MAGIC)
    while offset < len(data):
        header = data[offset:offset + 60]
        size = int(header[48:58])
        members.append((header, data[offset + 60:offset + 60 + size]))
        offset += 60 + size + (size & 1)
    return members


def ar_bytes(members):
    out = bytearray(AR_MAGIC)
    for header, body in members:
        out += header[:48] + f"{len(body):<10}".encode() + header[58:60] + body
        if len(body) & 1:
            out += b"\n"
    return bytes(out)


def member_tar(name, body):
    if name.endswith(".gz"):
        body = gzip.decompress(body)
    elif name.endswith(".xz"):
        body = lzma.decompress(body)
    elif not name.endswith(".tar"):
        sys.exit(f"{sys.argv[1]}: {name}: a compression this script does not read")
    return tarfile.open(fileobj=io.BytesIO(body), mode="r:")


def installed_kib(data_tar):
    kib = 0
    for entry in data_tar.getmembers():
        if entry.islnk():
            continue  # a hard link's content is counted once, at its first name
        if entry.isfile():
            kib += math.ceil(entry.size / 1024)
        elif entry.issym():
            kib += math.ceil(len(entry.linkname.encode()) / 1024)
        elif entry.name.strip("./"):
            kib += 1
    return kib


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        members = ar_members(f.read())
    names = [header[:16].decode().strip().rstrip("/") for header, _ in members]
    data_name = next(n for n in names if n.startswith("data.tar"))
    control_index = next(i for i, n in enumerate(names) if n.startswith("control.tar"))
    kib = installed_kib(member_tar(data_name, members[names.index(data_name)][1]))

    control_name = names[control_index]
    if not control_name.endswith(".gz"):
        sys.exit(f"{path}: {control_name}: only a gzipped control member is written again")
    source = member_tar(control_name, members[control_index][1])
    out = io.BytesIO()
    changed = False
    with tarfile.open(fileobj=out, mode="w:", format=source.format) as target:
        for entry in source.getmembers():
            body = source.extractfile(entry).read() if entry.isfile() else None
            if entry.isfile() and entry.name.lstrip("./") == "control":
                text = body.decode()
                new = re.sub(r"(?m)^Installed-Size: .*$", f"Installed-Size: {kib}", text)
                changed = new != text
                body = new.encode()
                entry.size = len(body)
            target.addfile(entry, io.BytesIO(body) if body is not None else None)
    if not changed:
        return
    header, _ = members[control_index]
    members[control_index] = (header, gzip.compress(out.getvalue(), compresslevel=9, mtime=0))
    with open(path, "wb") as f:
        f.write(ar_bytes(members))


if __name__ == "__main__":
    main()
