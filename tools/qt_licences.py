#!/usr/bin/env python3
"""Collects the licence texts of a static Qt for Windows build.

Sumora.exe links Qt and the third-party code Qt carries statically, so its
packages ship Qt's own licences, one file naming every bundled component with
its copyright and licence text, and where the exact source can be had.

With --record it also writes, for the release's bill of materials, the same
facts in a form tools read: the Debian source version, the patches applied
to it, and each bundled component's name, version and SPDX licence as Qt's
attribution files give them.

Usage: qt_licences.py QT_SOURCE_TREE DEBIAN_VERSION OUT_DIR [--record FILE PATCH...]
"""
import json
import pathlib
import shutil
import sys

# Qt's own licence options and the texts its third-party code refers to.
QT_LICENCES = ["LGPL-3.0-only", "GPL-2.0-only", "GPL-3.0-only", "Qt-GPL-exception-1.0"]

# Where the components linked into Core, Gui, Widgets, testlib and the windows
# and offscreen plugins are described. Left out: what is switched off in this
# build or belongs to another platform (network, D-Bus, OpenGL, Vulkan, JPEG,
# xcb, wasm, Android, forkfd on Unix).
DESCRIBED_IN = [
    "src/corelib", "src/gui/painting", "src/gui/text", "src/testlib",
    *(f"src/3rdparty/{name}" for name in [
        "blake2", "double-conversion", "easing", "freetype", "harfbuzz-ng", "icc",
        "libpng", "md4", "md4c", "md5", "pcre2", "pixman", "rfc6234", "sha1",
        "sha3", "tinycbor", "zlib"]),
]


def components(source: pathlib.Path):
    for folder in DESCRIBED_IN:
        for path in sorted((source / folder).rglob("qt_attribution.json")):
            # Some files hold raw line breaks inside strings.
            entries = json.loads(path.read_text(encoding="utf-8"), strict=False)
            for entry in entries if isinstance(entries, list) else [entries]:
                files = entry.get("LicenseFiles") or [entry.get("LicenseFile")]
                yield entry, [path.parent / name for name in files if name]


def record(source: pathlib.Path, debian_version: str, patches: list[str], path: pathlib.Path) -> None:
    keys = ["Id", "Name", "Version", "LicenseId", "License", "Copyright", "QtUsage", "Homepage",
            "DownloadLocation"]
    entries = [{key: entry[key].strip() for key in keys if isinstance(entry.get(key), str)}
               for entry, _ in components(source)]
    path.write_text(json.dumps({"debian_source": "qt6-base", "debian_version": debian_version,
                                "upstream_version": debian_version.split("+")[0],
                                "patches": patches, "components": entries}, indent=1) + "\n",
                    encoding="utf-8")


def main(source_dir: str, debian_version: str, out_dir: str, *rest: str) -> None:
    source = pathlib.Path(source_dir)
    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    for name in QT_LICENCES:
        shutil.copyfile(source / "LICENSES" / f"{name}.txt", out / f"{name}.txt")

    upstream = debian_version.split("+")[0]
    (out / "SOURCE.txt").write_text(
        f"Sumora.exe is statically linked with Qt {upstream}, which is free software under the\n"
        "GNU Lesser General Public License version 3 (LGPL-3.0-only.txt here).\n\n"
        f"The Qt source it was built from is Debian's qt6-base {debian_version},\n"
        "with Debian's security patches applied:\n"
        f"  https://snapshot.debian.org/package/qt6-base/{debian_version}/\n"
        f"  or, on Debian: apt-get source qt6-base={debian_version}\n"
        "Sumora's own source, with the script that builds this Qt\n"
        "(tools/build-qt-windows.sh), lets you rebuild Sumora.exe against a Qt of\n"
        "your own.\n", encoding="utf-8")

    parts = []
    for entry, files in components(source):
        head = f"{entry.get('Name', entry.get('Id'))} {entry.get('Version', '')}".strip()
        lines = [head, "=" * len(head),
                 f"Used in Qt: {entry.get('QtUsage', '').strip()}",
                 f"Copyright: {entry.get('Copyright', '').strip()}",
                 f"Licence: {entry.get('License', '')} ({entry.get('LicenseId', '')})", ""]
        for path in files:
            if path.is_file():
                lines.append(path.read_text(encoding="utf-8", errors="replace").rstrip())
                lines.append("")
        parts.append("\n".join(lines))
    (out / "THIRD-PARTY.txt").write_text(
        "Third-party code that Qt carries and Sumora.exe contains\n\n" + "\n\n".join(parts) + "\n",
        encoding="utf-8")


    if rest:
        record(source, debian_version, list(rest[2:]), pathlib.Path(rest[1]))


if __name__ == "__main__":
    if len(sys.argv) < 4 or (len(sys.argv) > 4 and (sys.argv[4] != "--record" or len(sys.argv) < 6)):
        sys.exit(__doc__)
    main(*sys.argv[1:])
