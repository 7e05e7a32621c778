#!/usr/bin/python3
"""Reads the identity back from a built Sumora.exe: the version resource, the
manifest and the icon group, as Windows' Explorer and loader see them, and
the Qt it carries.

Usage: check_windows_exe.py Sumora.exe VERSION FILE_VERSION QT_VERSION NM
VERSION as major.minor, FILE_VERSION with all four parts, as the build declares
them; QT_VERSION the major.minor of the static Qt it must be linked with; NM
the MinGW-w64 nm, which reads the symbols.
"""
import re
import subprocess
import sys

import pefile

RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24


def resources(pe, kind):
    """(id, data) of every resource of one type."""
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for named in entry.directory.entries:
            for language in named.directory.entries:
                rva, size = language.data.struct.OffsetToData, language.data.struct.Size
                yield named.id, pe.get_data(rva, size)


def version_strings(pe):
    strings = {}
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                strings["language/code page"] = table.LangID.decode()
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings


def icon_images(pe):
    """(size, bits per pixel) of each image in the icon groups, as the
    group directories (GRPICONDIR) list them."""
    images = []
    for _, data in resources(pe, RT_GROUP_ICON):
        count = int.from_bytes(data[4:6], "little")
        for i in range(count):
            entry = data[6 + 14 * i: 20 + 14 * i]
            images.append((entry[0] or 256, int.from_bytes(entry[6:8], "little")))
    return sorted(images)


def main(path, version, file_version_text, qt_version, nm):
    """version: major.minor ("3.0"); file_version_text: all four parts ("3.0.0.0")."""
    pe = pefile.PE(path)
    failures = []

    def expect(what, actual, wanted):
        if actual != wanted:
            failures.append(f"{what}: {actual!r}, expected {wanted!r}")

    fixed = pe.VS_FIXEDFILEINFO[0]
    file_version = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                    fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    expect("fixed file version", file_version, tuple(int(part) for part in file_version_text.split(".")))
    product_version = (fixed.ProductVersionMS >> 16, fixed.ProductVersionMS & 0xFFFF,
                       fixed.ProductVersionLS >> 16, fixed.ProductVersionLS & 0xFFFF)
    expect("fixed product version", product_version, tuple(int(part) for part in file_version_text.split(".")))
    expect("debug, prerelease or patched flags", fixed.FileFlags & fixed.FileFlagsMask, 0)

    strings = version_strings(pe)
    for key, wanted in {
        "FileVersion": file_version_text, "ProductVersion": version, "ProductName": "Sumora",
        "FileDescription": "Sumora", "PackageInfo": "Sumora", "OriginalFilename": "Sumora.exe",
        "InternalName": "", "Release": "Final",
        "LongVersion": "Copyright (c) 2026 the Sumora developers",
        "LegalCopyright": "Copyright (c) 2026 the Sumora developers",
        "CompanyName": "The Sumora developers", "language/code page": "040904B0",
    }.items():
        expect(f"version string {key}", strings.get(key), wanted)

    manifests = [data.decode("utf-8") for id_, data in resources(pe, RT_MANIFEST) if id_ == 1]
    expect("application manifests (id 1)", len(manifests), 1)
    manifest = re.sub(r"\s+", " ", manifests[0] if manifests else "")
    for pattern in [
        r'<assemblyIdentity type="win32" name="Sumora.exe" version="' + re.escape(file_version_text) + '"',
        r'<requestedExecutionLevel level="asInvoker" uiAccess="false"/>',
        r'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"',
        r'<supportedOS Id="\{35138b9a-5d96-4fbd-8e2d-a2440225f93a\}"/>',  # 7
        r'<supportedOS Id="\{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38\}"/>',  # 8
        r'<supportedOS Id="\{1f676c76-80e1-4239-95bb-83d0f6d0da78\}"/>',  # 8.1
        r'<supportedOS Id="\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}"/>',  # 10
        r'<dpiAware [^>]*>True/pm</dpiAware>',
        r'<dpiAwareness [^>]*>permonitorv2,permonitor</dpiAwareness>',
    ]:
        if not re.search(pattern, manifest):
            failures.append(f"manifest lacks {pattern}")

    groups = [id_ for id_, _ in resources(pe, RT_GROUP_ICON)]
    expect("icon groups", len(groups), 1)
    expect("icon images", icon_images(pe),
           sorted([(16, 8), (32, 8), (48, 8), (16, 32), (32, 32), (48, 32), (256, 32)]))
    expect("icon images stored", len(list(resources(pe, RT_ICON))), 7)

    # The loader resolves what a program imports directly before its first
    # instruction, looking in the program's own folder first: only kernel32
    # and msvcrt, which Windows takes from the system folder as known DLLs,
    # and API sets, which are no files. Every other DLL is delay-loaded, once
    # the entry point has narrowed the search to the system folder.
    imports = sorted(entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT)
    allowed = re.compile(r"(kernel32|msvcrt|api-ms-win-[a-z0-9-]+)\.dll")
    foreign = [name for name in imports if not allowed.fullmatch(name)]
    if foreign:
        failures.append(f"imports DLLs the loader would look for beside the program: {foreign}")

    # Guarded stacks and checked memory calls (-fstack-protector-strong,
    # -D_FORTIFY_SOURCE=2): the canary and the handlers their checks call.
    symbols = set(subprocess.run([nm, "--defined-only", path], capture_output=True, text=True,
                                 check=True).stdout.split())
    for symbol in ["__stack_chk_guard", "__stack_chk_fail", "__chk_fail", "__memcpy_chk"]:
        if symbol not in symbols:
            failures.append(f"no {symbol}: built without stack protection or fortify")

    # The Qt linked in, as QLibraryInfo::build() names it: a Qt of another
    # line left in the cache, or a shared one, is not the one released.
    with open(path, "rb") as exe:
        qt_build = re.search(rb"Qt (\d+\.\d+\.\d+) \(([^)]*)\)", exe.read())
    qt_found = qt_build.group(1).decode() if qt_build else None
    if not qt_found or not qt_found.startswith(qt_version + "."):
        failures.append(f"Qt linked in: {qt_found}, expected {qt_version}.x")
    elif b"static release build" not in qt_build.group(2):
        failures.append(f"Qt linked in is no static release build: {qt_build.group(2).decode()}")

    if failures:
        print("\n".join(failures))
        sys.exit(1)
    print(f"{path}: version {strings['FileVersion']}, manifest, {len(icon_images(pe))} icon images; "
          f"imports only {', '.join(imports)}; stack protection and fortify; Qt {qt_found}, static")


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
