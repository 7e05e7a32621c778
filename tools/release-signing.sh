# Signing a release: sourced by tools/release.sh, whose header names the
# settings (SUMORA_SIGN_*). The keys stay where the release manager keeps
# them; a password or passphrase goes from its file or variable to the tool
# through a pipe (bash's own printf, or cat of the file), so that no process's
# command line ever shows it.
#
# Authenticode (osslsigncode, SHA-256): Sumora.exe is signed, then packed
# again into the zip and the installer by the build's own cpack
# (CPACK_SUMORA_SIGNED_EXE, which first checks that the signed program with
# its signature removed is the one the build made), and the installer is
# signed in turn. The uninstaller that the installer writes at install time
# stays unsigned: NSIS makes it on the user's machine from the installer's
# own stub. OpenPGP (gpg): SHA256SUMS.asc, a detached armoured signature of
# SHA256SUMS, made in a keyring of its own that is removed afterwards.

sign_pkcs12=${SUMORA_SIGN_PKCS12:-}
sign_openpgp=${SUMORA_SIGN_OPENPGP_KEY:-}
signing_homes=()

# The secret named NAME on standard output: the first line of the file that
# NAME_FILE names, or the value of NAME.
secret() {  # NAME
  local file=${1}_FILE
  if [[ -n ${!file:-} ]]; then
    cat -- "${!file}"
  else
    printf '%s\n' "${!1}"
  fi
}

# KEY names a key file, and SECRET or SECRET_FILE its password, or none of
# them is set.
key_setting() {  # KEY SECRET
  local key=$1 secret=$2 secret_file=${2}_FILE
  if [[ -z ${!key:-} ]]; then
    [[ -z ${!secret+set} && -z ${!secret_file:-} ]] || fail "$secret or $secret_file is set, but $key names no key"
    return 0
  fi
  [[ -r ${!key} ]] || fail "$key: cannot read ${!key}"
  if [[ -n ${!secret_file:-} ]]; then
    [[ -z ${!secret+set} ]] || fail "both $secret and $secret_file are set: name one"
    [[ -r ${!secret_file} ]] || fail "$secret_file: cannot read ${!secret_file}"
  else
    [[ -n ${!secret+set} ]] || fail "$key is set, but neither $secret nor $secret_file"
  fi
}

signing_settings() {  # fails on a setting that cannot work, before anything is built
  key_setting SUMORA_SIGN_PKCS12 SUMORA_SIGN_PKCS12_PASSWORD
  key_setting SUMORA_SIGN_OPENPGP_KEY SUMORA_SIGN_OPENPGP_PASSPHRASE
  if [[ -n $sign_pkcs12 ]]; then
    command -v osslsigncode >/dev/null || fail "osslsigncode is missing (tools/install-deps.sh test installs it)"
    # The certificate, which also proves the password. Windows exports
    # PKCS#12 files with ciphers that OpenSSL 3 keeps in its legacy provider.
    local subject
    subject=$( { openssl pkcs12 -in "$sign_pkcs12" -nokeys -clcerts -passin fd:3 3< <(secret SUMORA_SIGN_PKCS12_PASSWORD) 2>/dev/null ||
                 openssl pkcs12 -legacy -in "$sign_pkcs12" -nokeys -clcerts -passin fd:3 3< <(secret SUMORA_SIGN_PKCS12_PASSWORD); } |
               openssl x509 -noout -subject -nameopt RFC2253 2>/dev/null) ||
      fail "SUMORA_SIGN_PKCS12: $sign_pkcs12 does not open with the password given (or holds no certificate)"
    sign_subject=${subject#subject=}
  fi
  if [[ -n $sign_openpgp ]]; then
    command -v gpg >/dev/null || fail "gpg is missing (tools/install-deps.sh test installs it)"
    # A signature of nothing proves the key and its passphrase.
    local probe
    probe=$(mktemp)
    openpgp_sign /dev/null "$probe" >/dev/null
    rm -f "$probe"
  fi
}

# Says what is signed and what is not, and how to sign what is not.
signing_summary() {  # FOLDER
  local folder=$1
  if [[ -n $sign_pkcs12 ]]; then
    local stamped="not time-stamped: the signatures hold while the certificate is valid"
    [[ -z ${SUMORA_SIGN_TIMESTAMP_URL:-} ]] || stamped="time-stamped by $SUMORA_SIGN_TIMESTAMP_URL"
    echo "release: signed with Authenticode (SHA-256) by $sign_subject ($stamped): Sumora.exe, in the zip and" \
      "the installer, and the installer $folder/Sumora-$version-win64.exe; the uninstaller that the installer" \
      "writes at install time is not signed"
  else
    echo "release: UNSIGNED: Sumora.exe and the installer Sumora-$version-win64.exe carry no Authenticode signature;" \
      "to sign them, set SUMORA_SIGN_PKCS12=FILE (a code-signing certificate with its key) and" \
      "SUMORA_SIGN_PKCS12_PASSWORD_FILE=FILE (or SUMORA_SIGN_PKCS12_PASSWORD)"
  fi
  if [[ -n $sign_openpgp ]]; then
    echo "release: SHA256SUMS is signed (SHA256SUMS.asc) by the OpenPGP key $openpgp_fingerprint"
  else
    echo "release: UNSIGNED: SHA256SUMS has no SHA256SUMS.asc; to sign it, set SUMORA_SIGN_OPENPGP_KEY=FILE" \
      "(an exported secret key) and SUMORA_SIGN_OPENPGP_PASSPHRASE_FILE=FILE (or SUMORA_SIGN_OPENPGP_PASSPHRASE)"
  fi
}

authenticode() {  # IN OUT DESCRIPTION: OUT is IN signed
  local stamp=()
  [[ -z ${SUMORA_SIGN_TIMESTAMP_URL:-} ]] || stamp=(-ts "$SUMORA_SIGN_TIMESTAMP_URL")
  rm -f "$2"  # osslsigncode writes no file that exists
  # The signing time is the commit's, as every time the release records is:
  # the signed files then depend on the commit and the key alone.
  osslsigncode sign -pkcs12 "$sign_pkcs12" -readpass <(secret SUMORA_SIGN_PKCS12_PASSWORD) \
    -h sha256 -n "$3" -time "$epoch" "${stamp[@]}" -in "$1" -out "$2" >"$2.log" 2>&1 ||
    { cat "$2.log" >&2; fail "osslsigncode could not sign $1"; }
  rm -f "$2.log"
}

# FOLDER's Sumora.exe signed, its zip and installer packed again around it by
# WINDOWS_BUILD's cpack, and the installer signed.
sign_windows() {  # FOLDER WINDOWS_BUILD
  local folder=$1 build=$2 at=$work/signing
  local zip=$folder/Sumora-$version-win64.zip installer=$folder/Sumora-$version-win64.exe
  [[ -f $build/CPackConfig.cmake ]] || fail "no CPackConfig.cmake in $build: which build made the Windows files?"
  rm -rf "$at"
  mkdir -p "$at"
  python3 -m zipfile -e "$zip" "$at/zip"
  authenticode "$at/zip/Sumora-$version-win64/Sumora.exe" "$at/Sumora.exe" "Sumora"
  # cpack records SOURCE_DATE_EPOCH as the sets were packed: from this run's
  # commit when it built them, and as the caller had it when they were given.
  local epoch_env=(env SOURCE_DATE_EPOCH="$epoch")
  if ((!built)); then
    epoch_env=(env -u SOURCE_DATE_EPOCH)
    [[ -z ${given_epoch+set} ]] || epoch_env=(env SOURCE_DATE_EPOCH="$given_epoch")
  fi
  echo "-- cpack around the signed Sumora.exe (in $build)"
  "${epoch_env[@]}" "${cpack_user[@]}" cpack --config "$build/CPackConfig.cmake" -B "$at/packages" \
    -D "CPACK_SUMORA_SIGNED_EXE=$at/Sumora.exe" >"$at/cpack.log" 2>&1 ||
    { tail -n 30 "$at/cpack.log" >&2; fail "cpack could not pack the signed Sumora.exe: $at/cpack.log"; }
  authenticode "$at/packages/${installer##*/}" "$installer" "Sumora $version installer"
  cp "$at/packages/${zip##*/}" "$zip"
  rm -rf "$at"
}

# A detached, armoured signature of IN, in a keyring made for it alone.
openpgp_sign() {  # IN OUT
  local home
  home=$(mktemp -d)
  signing_homes+=("$home")
  local gpg=(gpg --homedir "$home" --batch --quiet --no-tty --pinentry-mode loopback)
  "${gpg[@]}" --passphrase-fd 3 --import "$sign_openpgp" 3< <(secret SUMORA_SIGN_OPENPGP_PASSPHRASE) 2>"$home.log" ||
    { cat "$home.log" >&2; fail "gpg could not read the key $sign_openpgp"; }
  openpgp_fingerprint=$("${gpg[@]}" --list-secret-keys --with-colons | awk -F: '$1 == "fpr" && !found { print $10; found = 1 }')
  [[ -n $openpgp_fingerprint ]] || fail "SUMORA_SIGN_OPENPGP_KEY: $sign_openpgp holds no secret key"
  rm -f "$2"
  "${gpg[@]}" --passphrase-fd 3 --local-user "$openpgp_fingerprint" --armor --detach-sign --output "$2" "$1" \
    3< <(secret SUMORA_SIGN_OPENPGP_PASSPHRASE) 2>"$home.log" ||
    { cat "$home.log" >&2; fail "gpg could not sign with $openpgp_fingerprint: is the passphrase right?"; }
  "${gpg[@]}" --verify "$2" "$1" 2>"$home.log" || { cat "$home.log" >&2; fail "gpg's own signature does not verify"; }
  rm -f "$home.log"
  signing_cleanup
}

# Ends the agents of the keyrings made here and removes them, however the run ends.
signing_cleanup() {
  local home
  for home in "${signing_homes[@]}"; do
    gpgconf --homedir "$home" --kill all 2>/dev/null || true
    rm -rf "$home" "$home.log"
  done
  signing_homes=()
}
