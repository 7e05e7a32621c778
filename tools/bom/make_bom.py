#!/usr/bin/env python3
"""Writes the release's bill of materials, CycloneDX 1.6 JSON, to stdout.

For each file of the release folder it names what is inside: every file the
Debian package and the Windows zip and installer hold, with its SHA-256 and
who made it; in Sumora.exe, the statically linked Qt (Debian's qt6-base
source version, the security patches applied, each component Qt bundles with
its version, SPDX licence, package URL and CPE from Qt's own bill of
materials) and the
MinGW-w64 and GCC run-times; for the .deb, the Debian packages it depends on;
in the page's sumora.wasm, the C and C++ libraries compiled in. Versions come
from the build: the Qt cache's record (tools/qt_licences.py), dpkg-query for
the packages the compilers take their libraries from, the package's own
control fields. The output depends on nothing but its inputs: the same
release gives the same bytes.

Usage: make_bom.py --version V --commit SHA --epoch SECONDS --qt QT_PREFIX RELEASE_DIR
"""
import argparse
import datetime
import hashlib
import io
import json
import pathlib
import re
import subprocess
import sys
import tarfile
import uuid
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
SPDX_IDS = set(json.loads((HERE / "node_modules/@cyclonedx/cyclonedx-library/res/schema/spdx.SNAPSHOT.schema.json")
                          .read_text(encoding="utf-8"))["enum"])

# Qt attribution entries of the folders qt_licences.py reads that are not in
# Sumora.exe, each with why; a feature named must be off in this Qt's own
# configuration headers, or the bill is not written.
QT_NOT_LINKED = {
    "qeventdispatcher_cf": ("macOS only", None),
    "pixman": ("ARM NEON only", None),
    "valgrind": ("the test library, which Sumora.exe does not link", None),
    "cycle": ("the test library, which Sumora.exe does not link", None),
    "linuxperf": ("the test library, which Sumora.exe does not link", None),
    "catch2": ("the test library, which Sumora.exe does not link", None),
    "aglfn": ("the PDF writer, switched off", "pdf"),
    "opengl-headers": ("OpenGL, switched off", "opengl"),
    "opengl-es2-headers": ("OpenGL, switched off", "opengl"),
    "vulkanmemoryallocator": ("Vulkan, switched off", "vulkan"),
    "icc-sRGB-color-profile": ("the PDF writer, switched off", "pdf"),
    "md4c": ("the Markdown reader, switched off", "textmarkdownreader"),
}

# The static libraries GCC links into every MinGW-w64 executable under
# -static (libgcc, libstdc++, winpthreads, the C run-time and its startup
# code), and those clang links into a wasm32-wasi module. Which package
# holds each, and its version, is asked of dpkg. Their licences (not
# versions) as their projects state them, in SPDX terms.
MINGW_LIBRARIES = ["libstdc++.a", "libgcc.a", "libgcc_eh.a", "libwinpthread.a", "libmingw32.a",
                   "libmingwex.a", "libmsvcrt.a", "crt2.o"]
WASM_LIBRARIES = ["libc.a", "libc++.a", "libc++abi.a"]
RUNTIME_LICENCES = {
    "gcc-mingw-w64": "GPL-3.0-or-later WITH GCC-exception-3.1",
    "mingw-w64": "ZPL-2.1 AND MIT AND BSD-3-Clause",
    "wasi-libc": "MIT AND (Apache-2.0 WITH LLVM-exception OR Apache-2.0 OR MIT)",
    "llvm-toolchain": "Apache-2.0 WITH LLVM-exception",  # llvm-toolchain-N, any N
    "nsis": "Zlib",
}
# Debian's short licence names, where they differ from SPDX's.
DEBIAN_LICENCES = {"Expat": "MIT"}


def run(*command: str) -> str:
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout.strip()


def licence(expression: str) -> list:
    expression = expression.strip()
    if expression in SPDX_IDS:
        return [{"license": {"id": expression}}]
    if " " in expression or expression.startswith("LicenseRef-"):
        return [{"expression": re.sub(r"(?<= )(or|and|with)(?= )", lambda m: m.group(1).upper(), expression)}]
    return [{"license": {"name": expression}}]


def sha256(data: bytes) -> list:
    return [{"alg": "SHA-256", "content": hashlib.sha256(data).hexdigest()}]


def runtime_licence(source: str) -> str:
    return RUNTIME_LICENCES[re.sub(r"^(llvm-toolchain)-[0-9]+$", r"\1", source)]


def wasm_compiler() -> str:
    """The clang that builds the module, chosen as cmake/wasm32-wasi.cmake does: the newest LLVM with libc++ for
    wasm32 installed."""
    versions = [int(p.parts[3].removeprefix("llvm-")) for p in pathlib.Path("/usr/lib").glob("llvm-*/lib/wasm32-wasi/libc++.a")
                if pathlib.Path(f"/usr/bin/clang++-{p.parts[3].removeprefix('llvm-')}").exists()]
    if not versions:
        sys.exit("make_bom: no clang with libc++ for wasm32 is installed")
    return f"clang++-{max(versions)}"


def debian_package(name: str) -> dict:
    fields = run("dpkg-query", "-W", "-f=${Package}\t${Version}\t${Architecture}\t${source:Package}\t${source:Version}",
                 name).split("\t")
    return dict(zip(["name", "version", "arch", "source", "source_version"], fields))


def package_component(ref: str, package: dict, licences: str | None = None) -> dict:
    component = {"type": "library", "bom-ref": ref, "name": package["name"], "version": package["version"],
                 "purl": f"pkg:deb/debian/{package['name']}@{package['version'].replace('+', '%2B').replace(':', '%3A')}"
                         f"?arch={package['arch']}"}
    if licences:
        component["licenses"] = licence(licences)
    component["properties"] = [{"name": "debian:source", "value": f"{package['source']} {package['source_version']}"}]
    return component


def runtime_components(prefix: str, compiler: list, files: list) -> list:
    """The packages whose libraries the compiler links, each naming its files."""
    owners = {}
    for name in files:
        path = pathlib.Path(run(*compiler, f"-print-file-name={name}")).resolve()
        owner = run("dpkg", "-S", str(path)).split(":")[0]
        owners.setdefault(owner, []).append(name)
    components = []
    for owner, names in sorted(owners.items()):
        package = debian_package(owner)
        component = package_component(f"{prefix}{owner}", package, runtime_licence(package["source"]))
        component["description"] = "Linked in: " + ", ".join(names)
        components.append(component)
    return components


def qt_component(prefix: str, qt: pathlib.Path) -> dict:
    record = json.loads((qt / "components.json").read_text(encoding="utf-8"))
    features = {}
    for header in (qt / "include").glob("Qt*/qt*-config*.h"):
        for match in re.finditer(r"#define QT_FEATURE_(\w+) (-?1)", header.read_text(encoding="utf-8")):
            features[match.group(1)] = match.group(2) == "1"
    bundled = []
    for entry in record["components"]:
        if entry["Id"] in QT_NOT_LINKED:
            why, feature = QT_NOT_LINKED[entry["Id"]]
            if feature and features.get(feature, True):
                sys.exit(f"make_bom: {entry['Id']} is left out as {why}, but this Qt has {feature} on")
            continue
        component = {"type": "library", "bom-ref": f"{prefix}qt/{entry['Id']}", "name": entry["Name"]}
        if entry.get("Version"):
            component["version"] = entry["Version"]
        if entry.get("Copyright"):
            component["copyright"] = entry["Copyright"]
        if entry.get("LicenseId"):
            component["licenses"] = licence(entry["LicenseId"])
        elif entry.get("License"):
            component["licenses"] = [{"license": {"name": entry["License"]}}]
        component["description"] = entry.get("QtUsage", "")
        if entry.get("Purl"):
            component["purl"] = entry["Purl"]
        if entry.get("Cpe"):
            component["cpe"] = entry["Cpe"]
        if entry.get("Homepage", "").startswith("http"):
            component["externalReferences"] = [{"type": "website", "url": entry["Homepage"]}]
        if entry.get("QtLibrary"):
            component["properties"] = [{"name": "qt:library", "value": entry["QtLibrary"]}]
        bundled.append(component)
    debian_version = record["debian_version"]
    escaped = debian_version.replace("+", "%2B")
    patches = []
    for name in record["patches"]:
        cve = re.search(r"cve-(\d+-\d+)", name, re.I)
        if name.startswith("tools/qt-patches/"):
            # Sumora's own, beside Qt's licences in the prefix: the text itself.
            text = (qt / "licenses" / pathlib.Path(name).name).read_text(encoding="utf-8")
            patch = {"type": "backport" if cve else "unofficial",
                     "diff": {"text": {"contentType": "text/x-diff", "content": text}}}
        else:
            patch = {"type": "backport",
                     "diff": {"url": f"https://sources.debian.org/src/qt6-base/{debian_version}/debian/patches/{name}"}}
        if cve:
            patch["resolves"] = [{"type": "security", "id": f"CVE-{cve.group(1)}", "source": {
                "name": "NVD", "url": f"https://nvd.nist.gov/vuln/detail/CVE-{cve.group(1)}"}}]
        patches.append(patch)
    return {
        "type": "framework", "bom-ref": f"{prefix}qt", "name": "Qt", "version": record["upstream_version"],
        "description": "Qt Core, Gui and Widgets with the windows platform plugin, statically linked, built by "
                       "tools/build-qt-windows.sh from Debian's source package "
                       f"{record['debian_source']} {debian_version} with Debian's security patches applied"
                       + (" and fixes of Sumora's own (tools/qt-patches)"
                          if any(name.startswith("tools/") for name in record["patches"]) else ""),
        "licenses": licence("LGPL-3.0-only"),
        "purl": f"pkg:deb/debian/{record['debian_source']}@{escaped}?arch=source",
        "externalReferences": [{"type": "distribution",
                                "url": f"https://snapshot.debian.org/package/{record['debian_source']}/{escaped}/"}],
        "properties": [{"name": "debian:source", "value": f"{record['debian_source']} {debian_version}"}],
        "pedigree": {"ancestors": [{"type": "framework", "bom-ref": f"{prefix}qt/upstream", "name": "qtbase",
                                    "version": record["upstream_version"]}],
                     "patches": patches},
        "components": bundled,
    }


class Release:
    def __init__(self, args):
        self.args = args
        self.dir = pathlib.Path(args.release_dir)
        self.version = args.version
        self.sumora_licence = "MIT"

    def file(self, ref: str, path: str, data: bytes, **extra) -> dict:
        component = {"type": "file", "bom-ref": ref, "name": path, "hashes": sha256(data)}
        component.update(extra)
        return component

    def own(self) -> dict:
        return {"licenses": licence(self.sumora_licence), "copyright": self.copyright,
                "supplier": {"name": "The Sumora developers"}}

    def deb(self, path: pathlib.Path):
        data = path.read_bytes()
        field = lambda name: run("dpkg-deb", "--field", str(path), name)
        with tarfile.open(fileobj=io.BytesIO(run_bytes("dpkg-deb", "--fsys-tarfile", str(path)))) as tar:
            files = {member.name.removeprefix("./"): tar.extractfile(member).read()
                     for member in tar.getmembers() if member.isfile()}
        copyright_text = files["usr/share/doc/sumora/copyright"].decode()
        declared = re.search(r"^License: (\S+)", copyright_text, re.M).group(1)
        self.sumora_licence = DEBIAN_LICENCES.get(declared, declared)
        self.copyright = re.search(r"^Copyright: (.+)$", copyright_text, re.M).group(1).strip()
        ref = path.name
        inner = []
        for name, content in sorted(files.items()):
            kind = {"type": "application"} if name == "usr/bin/sumora" else {}
            inner.append(self.file(f"{ref}/{name}", name, content, **kind, **self.own()))
        depends = []
        for clause in field("Depends").split(","):
            name, _, constraint = clause.strip().partition(" ")
            component = package_component(f"{ref}:depends/{name}", debian_package(name))
            component["properties"].append({"name": "debian:depends", "value": clause.strip()})
            component["description"] = "Not inside the package: a Debian package it depends on, " \
                                        "at the version it was built and tested against"
            depends.append(component)
        component = self.file(ref, path.name, data, version=field("Version"),
                              description="The Debian package (amd64): the program built against Debian's Qt",
                              components=inner, **self.own())
        return component, depends

    def windows_payload(self, ref: str, files: dict) -> list:
        inner = []
        for name, content in sorted(files.items()):
            if name.endswith("/Sumora.exe"):
                exe = self.file(f"{ref}/{name}", name, content, **self.own())
                exe["type"] = "application"
                exe["version"] = self.version
                exe["components"] = [
                    qt_component(f"{ref}/{name}:", pathlib.Path(self.args.qt)),
                    *runtime_components(f"{ref}/{name}:", ["x86_64-w64-mingw32-g++-posix"], MINGW_LIBRARIES)]
                inner.append(exe)
            elif "/licenses/Qt/" in name:
                inner.append(self.file(f"{ref}/{name}", name, content, licenses=licence("LGPL-3.0-only"),
                                       description="Qt's licence texts and where its source is"))
            else:
                inner.append(self.file(f"{ref}/{name}", name, content, **self.own()))
        return inner

    def zip(self, path: pathlib.Path) -> dict:
        with zipfile.ZipFile(path) as archive:
            files = {info.filename: archive.read(info) for info in archive.infolist() if not info.is_dir()}
        self.zip_files = files
        return self.file(path.name, path.name, path.read_bytes(), version=self.version,
                         description="Sumora for 64-bit Windows, to unpack anywhere",
                         components=self.windows_payload(path.name, files), **self.own())

    def installer(self, path: pathlib.Path) -> dict:
        # The installer carries the files the zip holds (cpack stages them
        # once for both), and NSIS's installer and uninstaller code.
        nsis = package_component(f"{path.name}:nsis", debian_package("nsis"), RUNTIME_LICENCES["nsis"])
        nsis["description"] = "The installer's and uninstaller's own code (NSIS's stubs)"
        payload = {re.sub(r"^[^/]+/", "$INSTDIR/", name): content for name, content in self.zip_files.items()}
        return self.file(path.name, path.name, path.read_bytes(), version=self.version,
                         description="Sumora for 64-bit Windows: its installer, which installs these files",
                         components=[nsis, *self.windows_payload(path.name, payload)], **self.own())

    def site(self, path: pathlib.Path) -> dict:
        with tarfile.open(path) as tar:
            files = {member.name: tar.extractfile(member).read() for member in tar.getmembers() if member.isfile()}
        inner = []
        for name, content in sorted(files.items()):
            component = self.file(f"{path.name}/{name}", name, content, **self.own())
            if name.endswith("/sumora.wasm"):
                component["type"] = "application"
                component["version"] = self.version
                component["components"] = runtime_components(
                    f"{path.name}/{name}:", [wasm_compiler(), "--target=wasm32-wasi", "--sysroot=/usr"], WASM_LIBRARIES)
                builtins = pathlib.Path(run(wasm_compiler(), "--target=wasm32-wasi", "--sysroot=/usr", "--rtlib=compiler-rt",
                                            "-print-libgcc-file-name")).resolve()
                owner = run("dpkg", "-S", str(builtins)).split(":")[0]
                rt = package_component(f"{path.name}/{name}:{owner}", debian_package(owner),
                                       runtime_licence(debian_package(owner)["source"]))
                rt["description"] = f"Linked in: {builtins.name}"
                component["components"].append(rt)
            inner.append(component)
        return self.file(path.name, path.name, path.read_bytes(), version=self.version,
                         description="The web page: unpack into any folder a static web server serves",
                         components=inner, **self.own())

    def bom(self) -> dict:
        name = f"sumora-{self.version}"
        deb, depends = self.deb(next(self.dir.glob("sumora_*.deb")))
        zip_ = self.zip(self.dir / f"Sumora-{self.version}-win64.zip")
        components = [
            deb, zip_,
            self.installer(self.dir / f"Sumora-{self.version}-win64.exe"),
            self.site(self.dir / f"{name}-site.tar.gz"),
            self.file(f"{name}.tar.gz", f"{name}.tar.gz", (self.dir / f"{name}.tar.gz").read_bytes(),
                      version=self.version, description=f"The source, git archive of commit {self.args.commit}",
                      **self.own()),
            self.file(f"{name}-release-notes.md", f"{name}-release-notes.md",
                      (self.dir / f"{name}-release-notes.md").read_bytes(), description="The release notes",
                      **self.own()),
            *(self.file(path.name, path.name, path.read_bytes(),
                        description="The environment the release was built in: its Debian release and every "
                                    "package with its version (as Debian's .buildinfo)", **self.own())
              for path in sorted(self.dir.glob(f"{name}-*.buildinfo"))),
            *depends,
        ]
        stamp = datetime.datetime.fromtimestamp(int(self.args.epoch), datetime.timezone.utc)
        return {
            "$schema": "http://cyclonedx.org/schema/bom-1.6.schema.json",
            "bomFormat": "CycloneDX",
            "specVersion": "1.6",
            "serialNumber": "urn:" + uuid.uuid5(uuid.NAMESPACE_URL, f"sumora:{self.args.commit}").urn[4:],
            "version": 1,
            "metadata": {
                "timestamp": stamp.strftime("%Y-%m-%dT%H:%M:%SZ"),
                "lifecycles": [{"phase": "build"}],
                "component": {"type": "application", "bom-ref": "sumora", "name": "Sumora", "version": self.version,
                              "description": "A small statistics calculator: Z, t, F and chi-square probabilities",
                              "properties": [{"name": "git:commit", "value": self.args.commit}], **self.own()},
            },
            "components": components,
            "dependencies": [{"ref": deb["bom-ref"], "dependsOn": [d["bom-ref"] for d in depends]}],
        }


def run_bytes(*command: str) -> bytes:
    return subprocess.run(command, check=True, capture_output=True).stdout


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--version", "--commit", "--epoch", "--qt"):
        parser.add_argument(option, required=True)
    parser.add_argument("release_dir")
    args = parser.parse_args()
    json.dump(Release(args).bom(), sys.stdout, indent=1, ensure_ascii=False)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
