#!/usr/bin/env python3
"""Collects the licence texts of a static Qt for Windows build.

Sumora.exe links Qt and the third-party code Qt carries statically, so its
packages ship Qt's own licences, one file naming every bundled component with
its copyright and licence text, and where the exact source can be had.

With --record it also writes, for the release's bill of materials, the same
facts in a form tools read: the Debian source version, the patches applied
to it, and each bundled component's name, version, SPDX licence, package URL
and CPE. With --sbom those come from the SPDX bill of materials Qt's build
wrote (Qt 6.8 and later), which names only the components of the libraries
and plugins it built, each with the attribution entry it was taken from;
without it, from the attribution files of the folders below (Qt 6.4).

Usage: qt_licences.py QT_SOURCE_TREE DEBIAN_VERSION OUT_DIR [--sbom SPDX] [--record FILE PATCH...]
"""
import json
import pathlib
import re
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


def spdx_packages(path: pathlib.Path) -> list[dict]:
    """The packages of an SPDX 2 tag-value document, each a dict of its tags
    (ExternalRef and Relationship as lists), <text> values unwrapped."""
    packages, current, open_tag, text = [], None, None, []
    for line in path.read_text(encoding="utf-8").splitlines():
        if open_tag:
            end = line.endswith("</text>")
            text.append(line[:-len("</text>")] if end else line)
            if end:
                current[open_tag] = "\n".join(text)
                open_tag = None
            continue
        tag, sep, value = line.partition(": ")
        if not sep:
            continue
        if tag == "PackageName":
            current = {}
            packages.append(current)
        if current is None:
            continue
        if value.startswith("<text>"):
            value = value[len("<text>"):]
            if value.endswith("</text>"):
                value = value[:-len("</text>")]
            else:
                open_tag, text = tag, [value]
                continue
        if tag in ("ExternalRef", "Relationship"):
            current.setdefault(tag, []).append(value)
        else:
            current[tag] = value
    return packages


def sbom_components(source: pathlib.Path, sbom: pathlib.Path):
    """(entry, licence files) of each component the SBOM names, once: an
    attribution entry shows under every Qt library that carries its code
    (the bundled FreeType under BundledFreetype and FreetypePrivate). The
    entries of Qt's CMake scripts (cmake/3rdparty) are not in any binary."""
    seen = set()
    for package in spdx_packages(sbom):
        origin = re.search(r"Information extracted from:\s*/src_dir/qtbase/(\S+)\s+Entry index: (\d+)",
                           package.get("PackageComment", ""))
        if not origin or origin.group(1).startswith("cmake/") or origin.groups() in seen:
            continue
        seen.add(origin.groups())
        path = source / origin.group(1)
        entries = json.loads(path.read_text(encoding="utf-8"), strict=False)
        entry = dict((entries if isinstance(entries, list) else [entries])[int(origin.group(2))])
        comment = dict(re.findall(r"^\s*(Name|Qt usage): (.*)$", package["PackageComment"], re.M))
        entry["Name"] = comment.get("Name", entry.get("Name"))
        entry["QtUsage"] = comment.get("Qt usage", entry.get("QtUsage"))
        version = package.get("PackageVersion", "")
        entry["Version"] = "" if version in ("unknown", "NOASSERTION") else version
        for key, tag in [("LicenseId", "PackageLicenseConcluded"), ("Copyright", "PackageCopyrightText"),
                         ("DownloadLocation", "PackageDownloadLocation")]:
            if package.get(tag, "NOASSERTION") != "NOASSERTION":
                entry[key] = package[tag]
        refs = [ref.split() for ref in package.get("ExternalRef", [])]
        # The component's own package URL, not those Qt gives its copy in qtbase.
        entry["Purl"] = next((ref[2] for ref in refs if ref[1] == "purl" and "/qtbase" not in ref[2]
                              and "TheQtCompany" not in ref[2]), "")
        entry["Cpe"] = next((ref[2] for ref in refs if ref[1] == "cpe23Type" and ":qt:qt" not in ref[2]), "")
        entry["QtLibrary"] = package["PackageName"].split("_Attribution_")[0]
        files = entry.get("LicenseFiles") or [entry.get("LicenseFile")]
        yield entry, [path.parent / name for name in files if name]


def components(source: pathlib.Path, sbom: pathlib.Path | None = None):
    if sbom:
        yield from sbom_components(source, sbom)
        return
    for folder in DESCRIBED_IN:
        for path in sorted((source / folder).rglob("qt_attribution.json")):
            # Some files hold raw line breaks inside strings.
            entries = json.loads(path.read_text(encoding="utf-8"), strict=False)
            for entry in entries if isinstance(entries, list) else [entries]:
                files = entry.get("LicenseFiles") or [entry.get("LicenseFile")]
                yield entry, [path.parent / name for name in files if name]


def record(source: pathlib.Path, debian_version: str, patches: list[str], path: pathlib.Path,
           sbom: pathlib.Path | None) -> None:
    keys = ["Id", "Name", "Version", "LicenseId", "License", "Copyright", "QtUsage", "Homepage",
            "DownloadLocation", "Purl", "Cpe", "QtLibrary"]
    entries = [{key: entry[key].strip() for key in keys if isinstance(entry.get(key), str) and entry[key].strip()}
               for entry, _ in components(source, sbom)]
    path.write_text(json.dumps({"debian_source": "qt6-base", "debian_version": debian_version,
                                "upstream_version": debian_version.split("+")[0],
                                "patches": patches, "components_from": "sbom" if sbom else "attribution files",
                                "components": entries}, indent=1) + "\n",
                    encoding="utf-8")


def main(source_dir: str, debian_version: str, out_dir: str, *rest: str) -> None:
    rest = list(rest)
    sbom = None
    if rest[:1] == ["--sbom"]:
        sbom = pathlib.Path(rest[1])
        rest = rest[2:]
    source = pathlib.Path(source_dir)
    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    for name in QT_LICENCES:
        shutil.copyfile(source / "LICENSES" / f"{name}.txt", out / f"{name}.txt")

    upstream = debian_version.split("+")[0]
    # Sumora's own patches to Qt (tools/qt-patches), which go beside this file.
    own = [name for name in rest[2:] if name.startswith("tools/")]
    (out / "SOURCE.txt").write_text(
        f"Sumora.exe is statically linked with Qt {upstream}, which is free software under the\n"
        "GNU Lesser General Public License version 3 (LGPL-3.0-only.txt here).\n\n"
        f"The Qt source it was built from is Debian's qt6-base {debian_version},\n"
        "with Debian's security patches applied:\n"
        f"  https://snapshot.debian.org/package/qt6-base/{debian_version}/\n"
        f"  or, on Debian: apt-get source qt6-base={debian_version}\n"
        + ("".join(f"and then {name.split('/')[-1]}, beside this file\n" for name in own)
           if own else "")
        + "Sumora's own source, with the script that builds this Qt\n"
        "(tools/build-qt-windows.sh), lets you rebuild Sumora.exe against a Qt of\n"
        "your own.\n", encoding="utf-8")

    parts = []
    for entry, files in components(source, sbom):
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
        record(source, debian_version, rest[2:], pathlib.Path(rest[1]), sbom)


if __name__ == "__main__":
    options = sys.argv[4:]
    if options[:1] == ["--sbom"]:
        options = options[2:]
    if len(sys.argv) < 4 or (options and (options[0] != "--record" or len(options) < 2)):
        sys.exit(__doc__)
    main(*sys.argv[1:])
