#!/usr/bin/env bash
# A release signed as tools/release.sh signs one, with throwaway keys made
# here (a test CA and a code-signing certificate it issued, as PKCS#12 with a
# password; an OpenPGP key with a passphrase), checked as a user and a
# verifier check a download:
# - osslsigncode verify, against the test CA and for the test certificate
#   alone, passes for Sumora.exe in the zip, Sumora.exe in the installer (7z
#   unpacks it) and the installer; against the system's CAs alone it fails;
# - the signed program with its signature removed is the unsigned one that
#   the reproduce stage compared; the signed zip is the unsigned one with the
#   signed program in it, every other entry, time and mode the same;
# - another build of the commit, its cpack given the release's signed
#   program (and packing on another file system where there is one), makes
#   the release's zip byte for byte, and the installer that the release's is
#   once its signature is removed; given a program signed from other bytes,
#   it refuses;
# - SHA256SUMS.asc verifies with the public key, and the bill and checksums
#   cover the signed files;
# - one byte changed after signing, in the program, the installer or
#   SHA256SUMS, fails its check;
# - neither the password nor the passphrase is in the command line of any
#   process the release ran (strace records every one);
# - the signed installer installs under Wine, and the signed program it
#   installed starts and calculates.
# Every key, keyring and agent is made in a temporary folder and goes with it.
#   check_signed_release.sh FIRST_SET SECOND_SET WINDOWS_BUILD OTHER_WINDOWS_BUILD PLACES
# FIRST_SET and SECOND_SET as tools/release.sh --builds takes them,
# WINDOWS_BUILD the build that packed FIRST_SET's Windows files,
# OTHER_WINDOWS_BUILD another build of the same commit (a verifier's), PLACES
# its control_places.exe.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd -P)
(($# == 5)) || { sed -n '/^#   check_signed/p' "$0" >&2; exit 2; }
first=$(realpath "$1") second=$(realpath "$2") windows_build=$(realpath "$3") other_build=$(realpath "$4")
places=$(realpath "$5")
version=$(sed -nE 's/^project\(Sumora VERSION ([0-9.]+) .*/\1/p' "$root/CMakeLists.txt")
# Only the keys made here sign.
unset "${!SUMORA_SIGN_@}"
work=$(mktemp -d)
homes=() elsewhere=()
cleanup() {
  local home
  for home in "${homes[@]}"; do gpgconf --homedir "$home" --kill all 2>/dev/null || true; done
  rm -rf "$work" "${elsewhere[@]}"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cpack_user=()
[[ $(id -u) -eq 0 ]] || cpack_user=(fakeroot)

echo "-- throwaway keys"
keys=$work/keys
mkdir -m 700 "$keys"
password=$(openssl rand -hex 16) passphrase=$(openssl rand -hex 16)
printf '%s\n' "$passphrase" >"$keys/passphrase"
cat >"$keys/ca.cnf" <<'EOF'
[req]
distinguished_name = dn
[dn]
[ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EOF
openssl req -x509 -new -newkey rsa:3072 -noenc -keyout "$keys/ca.key" -out "$keys/ca.pem" -days 2 \
  -config "$keys/ca.cnf" -extensions ca -subj "/CN=Sumora test CA" 2>/dev/null
openssl req -new -newkey rsa:3072 -noenc -keyout "$keys/signer.key" -out "$keys/signer.csr" \
  -config "$keys/ca.cnf" -subj "/CN=Sumora test signer/O=The Sumora developers" 2>/dev/null
openssl x509 -req -in "$keys/signer.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" -set_serial 1 -days 2 \
  -extfile "$keys/ca.cnf" -extensions signer -out "$keys/signer.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$keys/signer.key" -in "$keys/signer.pem" -certfile "$keys/ca.pem" \
  -out "$keys/signer.p12" -passout fd:3 3< <(printf '%s\n' "$password")
rm "$keys/signer.key"
# osslsigncode verify takes the one certificate by its SHA-256.
signer=$(openssl x509 -in "$keys/signer.pem" -outform DER | sha256sum | cut -d' ' -f1)

gpg_in() {  # HOME gpg-arguments...: gpg in a keyring of its own
  local home=$1
  shift
  [[ -d $home ]] || { mkdir -m 700 "$home"; homes+=("$home"); }
  gpg --homedir "$home" --batch --quiet --no-tty "$@"
}
gpg_in "$work/maker" --pinentry-mode loopback --passphrase-fd 3 \
  --quick-gen-key 'Sumora test release key <release@sumora.invalid>' ed25519 sign never 3<"$keys/passphrase"
gpg_in "$work/maker" --pinentry-mode loopback --passphrase-fd 3 --armor --export-secret-keys \
  >"$keys/openpgp-secret.asc" 3<"$keys/passphrase"
gpg_in "$work/maker" --armor --export >"$keys/openpgp-public.asc"
fingerprint=$(gpg_in "$work/maker" --with-colons --list-keys | awk -F: '$1 == "fpr" && !found { print $10; found = 1 }')
gpgconf --homedir "$work/maker" --kill all
echo "a test CA, a code-signing certificate it issued (PKCS#12, with a password) and the OpenPGP key $fingerprint"

echo "-- a release signed with them, every command line recorded"
# The password by the environment, the passphrase by a file: both routes.
release=$work/release
SUMORA_SIGN_PKCS12=$keys/signer.p12 SUMORA_SIGN_PKCS12_PASSWORD=$password \
  SUMORA_SIGN_OPENPGP_KEY=$keys/openpgp-secret.asc SUMORA_SIGN_OPENPGP_PASSPHRASE_FILE=$keys/passphrase \
  strace -f -qq --seccomp-bpf -e trace=execve -s 65536 -o "$work/commands" \
  "$root/tools/release.sh" --builds "$first" "$second" --windows-build "$windows_build" --out "$release" \
  >"$work/release.log" 2>&1 || { cat "$work/release.log"; fail "release.sh could not make a signed release"; }
grep -E '^release: (signed|SHA256SUMS is signed)' "$work/release.log"
! grep -q 'UNSIGNED' "$work/release.log" || { cat "$work/release.log"; fail "release.sh says a signed release is unsigned"; }
# The record is of the real commands: the signing ones are in it.
grep -qF '["osslsigncode", "sign", "-pkcs12"' "$work/commands" || fail "strace recorded no osslsigncode sign"
grep -qF -- '"--detach-sign"' "$work/commands" || fail "strace recorded no gpg --detach-sign"
for secret in "$password" "$passphrase"; do
  ! grep -qF -- "$secret" "$work/commands" || fail "a secret is on a command line: $(grep -F -m 1 -- "$secret" "$work/commands")"
  ! grep -qF -- "$secret" "$work/release.log" || fail "release.sh printed a secret"
done
echo "neither the password nor the passphrase is on any of $(grep -c execve "$work/commands") command lines"

echo "-- the checksums, the bill and SHA256SUMS.asc"
(cd "$release" && sha256sum --strict --quiet -c SHA256SUMS)
python3 "$root/tests/packaging/check_bill.py" "$release"
gpg_in "$work/user" --import "$keys/openpgp-public.asc"
openpgp_verify() {  # SUMS: SHA256SUMS.asc is a good signature of SUMS by the key (gpg's status in $work/status)
  gpg_in "$work/user" --status-fd 1 --verify "$release/SHA256SUMS.asc" "$1" >"$work/status" 2>"$work/gpg.log" &&
    grep -q "^\[GNUPG:\] VALIDSIG $fingerprint " "$work/status"
}
openpgp_verify "$release/SHA256SUMS" || fail "SHA256SUMS.asc is no good signature of SHA256SUMS by $fingerprint"
echo "SHA256SUMS.asc: a good signature by $fingerprint"

echo "-- Authenticode"
installer=$release/Sumora-$version-win64.exe zip=$release/Sumora-$version-win64.zip
python3 -m zipfile -e "$zip" "$work/zip"
exe=$work/zip/Sumora-$version-win64/Sumora.exe
7z x -o"$work/installer" "$installer" Sumora.exe >/dev/null
cmp "$exe" "$work/installer/Sumora.exe" || fail "the installer's Sumora.exe is not the zip's"
authenticode() {  # FILE: signed by the test certificate, which the test CA issued, with SHA-256
  osslsigncode verify -CAfile "$keys/ca.pem" -require-leaf-hash "sha256:$signer" -in "$1" >"$work/verify.log" 2>&1 &&
    grep -q '^Message digest algorithm *: SHA256' "$work/verify.log"
}
for file in "$exe" "$work/installer/Sumora.exe" "$installer"; do
  authenticode "$file" || { cat "$work/verify.log"; fail "osslsigncode verify fails for $file"; }
  # No one's CA but the test one issued the certificate.
  ! osslsigncode verify -CAfile /etc/ssl/certs/ca-certificates.crt -in "$file" >/dev/null 2>&1 ||
    fail "$file verifies against the system's CAs, which never issued the test certificate"
done
echo "signed, and verified against the test CA: Sumora.exe in the zip and in the installer, and the installer"

echo "-- the signatures removed: the reproduced bytes"
python3 -m zipfile -e "$first/Sumora-$version-win64.zip" "$work/unsigned"
osslsigncode remove-signature -in "$exe" -out "$work/removed.exe" >/dev/null
cmp "$work/removed.exe" "$work/unsigned/Sumora-$version-win64/Sumora.exe" ||
  fail "Sumora.exe, its signature removed, is not the Sumora.exe the reproduce stage compared"
# The signed zip is the unsigned one with the signed program in it.
python3 - "$first/Sumora-$version-win64.zip" "$zip" <<'EOF' || fail "the signed zip differs from the unsigned one in more than Sumora.exe"
import sys, zipfile
def entries(path):
    with zipfile.ZipFile(path) as z:
        return [(i.filename, i.date_time, i.external_attr, i.create_system,
                 None if i.filename.endswith("/Sumora.exe") else z.read(i)) for i in z.infolist()]
unsigned, signed = entries(sys.argv[1]), entries(sys.argv[2])
for a, b in zip(unsigned, signed):
    if a != b:
        print(f"unsigned {a[:4]}, signed {b[:4]}" + (" (other bytes)" if a[:4] == b[:4] else ""))
sys.exit(len(unsigned) != len(signed) or unsigned != signed)
EOF
echo "Sumora.exe, its signature removed, is the reproduced one; the zip differs from the unsigned zip in it alone"
# Packed on another file system than the build's where there is one (a
# tmpfs lists a folder in another order than ext4 does), as on a verifier's
# machine.
mine=$work/verifier
if [[ $(stat -f -c %T /dev/shm 2>/dev/null) == tmpfs && -w /dev/shm ]]; then
  mine=$(mktemp -d -p /dev/shm sumora-verifier.XXXXXX)
  elsewhere+=("$mine")
fi
"${cpack_user[@]}" cpack --config "$other_build/CPackConfig.cmake" -B "$mine" -D "CPACK_SUMORA_SIGNED_EXE=$exe" \
  >"$work/cpack.log" 2>&1 || { tail -n 20 "$work/cpack.log"; fail "another build's cpack refused the release's Sumora.exe"; }
cmp "$mine/${zip##*/}" "$zip" || fail "another build's zip around the release's Sumora.exe is not the release's zip"
osslsigncode remove-signature -in "$installer" -out "$work/removed-installer.exe" >/dev/null
cmp "$work/removed-installer.exe" "$mine/${installer##*/}" ||
  fail "the installer, its signature removed, is not the one another build makes around the release's Sumora.exe"
echo "another build's cpack around the release's Sumora.exe: the release's zip, and its installer less the signature"
# A program signed from bytes that this commit does not build.
cp "$work/unsigned/Sumora-$version-win64/Sumora.exe" "$work/other.exe"
flip() {  # FILE OFFSET: one byte changed
  printf "$(printf '\\%03o' $(( $(od -An -tu1 -j "$2" -N1 "$1") ^ 1 )))" |
    dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
flip "$work/other.exe" $(( $(stat -c %s "$work/other.exe") / 2 ))
osslsigncode sign -pkcs12 "$keys/signer.p12" -readpass <(printf '%s\n' "$password") -h sha256 \
  -in "$work/other.exe" -out "$work/other-signed.exe" >/dev/null
if "${cpack_user[@]}" cpack --config "$other_build/CPackConfig.cmake" -B "$work/refused" \
  -D "CPACK_SUMORA_SIGNED_EXE=$work/other-signed.exe" >"$work/refused.log" 2>&1; then
  fail "cpack packed a signed Sumora.exe that is not its build's"
fi
grep -q 'is not the Sumora.exe this build made' "$work/refused.log" || { tail -n 20 "$work/refused.log"; fail "cpack failed, but not for the other program"; }
echo "cpack refuses a signed Sumora.exe of other bytes: $(grep -o 'is not the Sumora.exe this build made' "$work/refused.log")"

echo "-- one byte changed after signing"
for file in "$exe" "$installer"; do
  cp "$file" "$work/changed.exe"
  flip "$work/changed.exe" $(( $(stat -c %s "$file") / 2 ))
  if authenticode "$work/changed.exe"; then fail "${file##*/} with one byte changed still verifies"; fi
  # Refused for its digest, not for some other reason.
  grep -q '^Calculated message digest .*MISMATCH' "$work/verify.log" ||
    { cat "$work/verify.log"; fail "${file##*/} with one byte changed fails, but not for its digest"; }
  echo "${file##*/}, one byte changed: $(grep -m 1 '^Calculated message digest' "$work/verify.log")"
done
cp "$release/SHA256SUMS" "$work/SHA256SUMS"
flip "$work/SHA256SUMS" 0
if openpgp_verify "$work/SHA256SUMS"; then fail "SHA256SUMS with one byte changed still verifies"; fi
grep -q '^\[GNUPG:\] BADSIG ' "$work/status" ||
  { cat "$work/gpg.log"; fail "SHA256SUMS with one byte changed fails, but not as a bad signature"; }
echo "SHA256SUMS, one byte changed: $(grep -m 1 'BAD signature' "$work/gpg.log")"

echo "-- the signed installer under Wine"
SUMORA_VERSION=$version "$root/tests/e2e/wine.sh" installer "$installer" "$places"
echo "the signed release in $release passes"
