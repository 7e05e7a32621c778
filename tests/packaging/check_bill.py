#!/usr/bin/env python3
"""The release's bill of materials against the files it describes.

Every regular file inside the Windows zip and the Debian package must be a
component of that package's entry in the bill, under its path in the archive
and with its SHA-256; every file of the release folder but SHA256SUMS and
its signature SHA256SUMS.asc (both made after the bill) must be listed with
its own SHA-256. Inside Sumora.exe the bill must name Qt with
Debian's source version and the security patches applied, Sumora's own
CVE fixes of tools/qt-patches among them, and the libraries Qt bundles with a
version and an SPDX licence each; the .deb must name every package of its
Depends.

Usage: check_bill.py RELEASE_DIR
"""
import hashlib
import io
import json
import pathlib
import re
import subprocess
import sys
import tarfile
import zipfile

# Sumora's own fixes for Qt, which the release's Qt carries.
QT_PATCHES = pathlib.Path(__file__).resolve().parents[2] / "tools" / "qt-patches"
failures = []


def check(condition: bool, message: str) -> None:
    if not condition:
        failures.append(message)


def digest(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()


def sha256_of(component: dict) -> str | None:
    return next((h["content"] for h in component.get("hashes", []) if h["alg"] == "SHA-256"), None)


def covered(entry: dict, files: dict, what: str) -> None:
    listed = {c["name"]: sha256_of(c) for c in entry.get("components", []) if c["type"] in ("file", "application")}
    for name, data in sorted(files.items()):
        if name not in listed:
            check(False, f"{what}: {name} is in the package but no component of the bill")
        else:
            check(listed[name] == digest(data), f"{what}: {name} has another SHA-256 in the bill")
    check(bool(files), f"{what}: no files read from the package")


def spdx_licence(component: dict) -> bool:
    return any("expression" in l or "id" in l.get("license", {}) for l in component.get("licenses", []))


def main(folder: pathlib.Path) -> None:
    bill_path = next(folder.glob("*.cdx.json"))
    bill = json.loads(bill_path.read_text(encoding="utf-8"))
    top = {c["name"]: c for c in bill["components"] if c["type"] == "file"}
    for path in sorted(folder.iterdir()):
        if path.name in ("SHA256SUMS", "SHA256SUMS.asc", bill_path.name):
            continue
        check(path.name in top, f"{path.name} is in the release but not in the bill")
        if path.name in top:
            check(sha256_of(top[path.name]) == digest(path.read_bytes()), f"{path.name}: another SHA-256 in the bill")

    zip_path = next(folder.glob("Sumora-*-win64.zip"))
    with zipfile.ZipFile(zip_path) as archive:
        covered(top.get(zip_path.name, {}), {i.filename: archive.read(i) for i in archive.infolist() if not i.is_dir()},
                zip_path.name)
    deb_path = next(folder.glob("sumora_*.deb"))
    tar_bytes = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(deb_path)], check=True, capture_output=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar_bytes)) as tar:
        covered(top.get(deb_path.name, {}),
                {m.name.removeprefix("./"): tar.extractfile(m).read() for m in tar.getmembers() if m.isfile()},
                deb_path.name)

    # What the .deb depends on, each a component it depends on in the bill.
    depends = subprocess.run(["dpkg-deb", "--field", str(deb_path), "Depends"], check=True, capture_output=True,
                             text=True).stdout
    names = {c["bom-ref"]: c["name"] for c in bill["components"]}
    graph = {d["ref"]: d.get("dependsOn", []) for d in bill.get("dependencies", [])}
    named = {names.get(ref) for ref in graph.get(top.get(deb_path.name, {}).get("bom-ref"), [])}
    for clause in depends.split(","):
        package = clause.split()[0]
        check(package in named, f"{deb_path.name} depends on {package}, which the bill does not name")

    # Inside Sumora.exe: Qt from Debian's source with its patches, and what Qt bundles.
    exe = next((c for c in top.get(zip_path.name, {}).get("components", []) if c["name"].endswith("/Sumora.exe")), {})
    qt = next((c for c in exe.get("components", []) if c["name"] == "Qt"), {})
    check(re.fullmatch(r"\d+\.\d+\.\d+", qt.get("version", "")) is not None, f"Qt's version: {qt.get('version')}")
    check(re.search(r"^pkg:deb/debian/qt6-base@" + re.escape(qt.get("version", "?")) + r"%2B\w+-\d+",
                    qt.get("purl", "")) is not None, f"Qt names no Debian source version: {qt.get('purl')}")
    patches = qt.get("pedigree", {}).get("patches", [])
    resolved = {r["id"] for p in patches for r in p.get("resolves", []) if r.get("type") == "security"}
    check(any(cve.startswith("CVE-") for cve in resolved), "Qt lists no security patch")
    # Each fix of Sumora's own for Qt, by the CVE its file names.
    for own in sorted(QT_PATCHES.glob("*.patch")):
        cve = re.search(r"cve-(\d+-\d+)", own.name, re.I)
        if cve:
            check(f"CVE-{cve.group(1)}" in resolved, f"Qt's patches do not list {own.name} ({cve.group(0).upper()})")
    bundled = {c["name"]: c for c in qt.get("components", [])}
    for wanted in ["zlib", "PCRE2", "libpng", "HarfBuzz", "Freetype"]:
        found = [c for name, c in bundled.items() if name.lower().startswith(wanted.lower())
                 or f"({wanted.lower()})" in name.lower()]
        check(any(c.get("version") and spdx_licence(c) for c in found),
              f"Qt's bundled {wanted} is missing, or lacks a version or an SPDX licence")
    runtime = [c["name"] for c in exe.get("components", []) if c["name"].startswith("mingw-w64")]
    check(bool(runtime), "Sumora.exe names no MinGW-w64 run-time")

    # In the page's WebAssembly: the C and C++ libraries.
    site = top.get(next(folder.glob("*-site.tar.gz")).name, {})
    wasm = next((c for c in site.get("components", []) if c["name"].endswith("/sumora.wasm")), {})
    inside = {c["name"] for c in wasm.get("components", [])}
    for wanted in ["wasi-libc", "libc++-", "libc++abi-"]:
        check(any(name.startswith(wanted) for name in inside), f"sumora.wasm names no {wanted}: {sorted(inside)}")

    if failures:
        print("\n".join(f"FAIL: {f}" for f in failures), file=sys.stderr)
        sys.exit(1)
    print(f"{bill_path.name} covers every file of {zip_path.name} and {deb_path.name}, "
          f"names Qt {qt['version']} ({qt['purl']}) with {len(patches)} patches and {len(bundled)} bundled components")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(pathlib.Path(sys.argv[1]))
