#!/usr/bin/env bash
# Runs a command in a fresh root of another Debian release, on a clean tree of
# the checkout's commit: for example
#   tools/in-debian.sh trixie ./test.sh native web
# The root is made with mmdebstrap, with every package that
# `tools/install-deps.sh test` names on that release already in it, and
# cached under ~/.cache (XDG_CACHE_HOME); it is made again when older than a
# week, or when the package list, the mirror or this script changes. Each run
# starts from the cached root as it was made: what the run writes goes into
# an overlay, build/in-debian/RELEASE/changes, kept until the next run to be
# looked at. The tree is a checkout of the commit (HEAD): changes not yet
# committed are not in it.
#   --keep      start from the last run's changes instead (its builds), the
#               tree unpacked again over them
#   --worktree  the tree with the changes to tracked files not yet committed
#               (git stash create), for trying a change before committing it
#   --with FILE a file from outside the tree, put in /work/with (repeatable)
#   --packages LIST
#               the root holds install-deps.sh's LIST (test unless given: e2e
#               makes a root with only what the end-to-end run needs, to
#               install a package into); its run's overlay is then
#               build/in-debian/RELEASE-LIST
#
# The root trusts what the host trusts: the host's CA certificates and its
# apt, npm and pip settings are copied in, so that it reaches the package
# registries through the same proxy or mirror.
#
# Every mount (the overlay, /proc, /dev, /sys, /run) is made in a mount and
# process namespace of the run's own: the host never sees them, and they go
# with the namespace when its last process ends, however the run ends. No
# folder of a root is removed while any process on the machine still shows a
# mount in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() { echo "usage: $0 [--keep] [--worktree] [--with FILE]... [--packages LIST] RELEASE COMMAND [ARGUMENT...]   (RELEASE: a Debian code name, e.g. trixie)" >&2; exit 2; }
keep=0 commit=HEAD with=() list=test
while [[ ${1:-} == --* ]]; do
  case "$1" in
    --packages) list=$2; shift ;;
    --with) with+=("$(realpath "$2")"); shift ;;
    --keep) keep=1 ;;
    --worktree) commit=$(git -C "$root" stash create) && commit=${commit:-HEAD} ;;
    *) usage ;;
  esac
  shift
done
[[ $# -ge 2 ]] || usage
release=$1
shift
[[ $release =~ ^[a-z]+$ && $list =~ ^[a-z0-9]+$ ]] || usage
fail() { echo "in-debian: $*" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || fail "a chroot needs root (sudo $0 ...)"
for tool in mmdebstrap unshare chroot git; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh test installs mmdebstrap)"
done

# --- What the host trusts and how it reaches the archive ---------------------

# The archive's and the security archive's addresses as the host's apt has
# them, so that a mirror or proxy in front of them serves the root as well.
host_uri() {  # PATTERN DEFAULT: the first apt source address that matches
  local uri
  uri=$(apt-get indextargets --format '$(REPO_URI)' 2>/dev/null | grep -E "$1" | head -n 1 || true)
  echo "${uri:-$2}"
}
archive=$(host_uri '/debian/$' http://deb.debian.org/debian/)
security=$(host_uri '/debian-security/$' http://deb.debian.org/debian-security/)
sources=("deb $archive $release main" "deb $archive $release-updates main" "deb $security $release-security main")

# apt settings of the machine's own (no package owns them): proxies, a
# mirror's rules.
apt_settings=()
for file in /etc/apt/apt.conf /etc/apt/apt.conf.d/*; do
  [[ -f $file ]] || continue
  dpkg-query -S "$file" >/dev/null 2>&1 || apt_settings+=("$file")
done
# Files copied into the root as they are on the host, where they exist.
trusted=(/usr/local/share/ca-certificates /etc/ssl/certs/ca-certificates.crt /etc/npmrc /etc/pip.conf
  /etc/apt/auth.conf /etc/apt/auth.conf.d "$HOME/.npmrc" "$HOME/.config/pip")
# A customize hook for mmdebstrap, which runs it with the new root's folder.
write_trust_hook() {  # FILE
  {
    echo '#!/bin/bash'
    echo 'set -euo pipefail'
    local path target
    for path in "${trusted[@]}"; do
      [[ -e $path ]] || continue
      target=${path/#$HOME//root}
      printf 'mkdir -p "$1"%q\ncp -a %q "$1"%q\n' "$(dirname "$target")" "$path" "$target"
    done
    for path in "${apt_settings[@]}"; do printf 'cp -a %q "$1/etc/apt/apt.conf.d/"\n' "$path"; done
    echo 'chroot "$1" update-ca-certificates >/dev/null'
  } >"$1"
  chmod +x "$1"
}

# --- The cached root ----------------------------------------------------------

cache=${XDG_CACHE_HOME:-$HOME/.cache}/sumora/debian
# The key: what the root is made of and from, and how this script makes it
# (the part above the run's), but not how a run uses it.
key=$(printf '%s\n' "$release" "$list" "${sources[@]}" |
  cat - <(sed -n '/^# --- What the host trusts/,/^# --- The run/p' "$0") "$root/tools/install-deps.sh" \
    "${apt_settings[@]}" |
  sha256sum | cut -c1-12)
name=$release
[[ $list == test ]] || name+=-$list
base=$cache/$name/$key

# Refuses to go on if any process on the machine, in any mount namespace,
# shows a mount at or under DIR, or one made of it (an overlay's layers).
assert_unmounted() {  # DIR
  local dir
  dir=$(realpath -m "$1")
  if cat /proc/[0-9]*/mountinfo 2>/dev/null | grep -F -e " $dir " -e " $dir/" -e "=$dir," -e "=$dir/" \
    -e ":$dir," -e ":$dir/" >/dev/null; then
    fail "$dir still has a mount in it or made of it: not removing it"
  fi
}
remove_root() {  # DIR
  [[ -e $1 ]] || return 0
  assert_unmounted "$1"
  rm -rf --one-file-system "$1"
}

fresh() {  # the cached root is complete and less than a week old
  [[ -f $base/.complete ]] && [[ -n $(find "$base/.complete" -mmin -$((7 * 24 * 60))) ]]
}

make_root() {
  local old new
  mkdir -p "$cache/$name"
  for old in "$cache/$name"/*; do
    [[ -d $old && $old != "$base" ]] && remove_root "$old"
  done
  rm -f "$cache/$name"/*.log "$cache/$name"/*.trust
  remove_root "$base"
  new=$(mktemp -d "$cache/$name/new.XXXXXX")
  echo "-- making a Debian $release root with mmdebstrap in $base"
  local started=$SECONDS aptopts=() setting
  write_trust_hook "$new.trust"
  for setting in "${apt_settings[@]}"; do aptopts+=(--aptopt="$setting"); done
  # The packages come from install-deps.sh itself, run inside the new root,
  # so that the names are that release's. git is for the tree's own checks;
  # the package lists stay (mmdebstrap removes them otherwise), as
  # install-deps.sh reads them.
  mmdebstrap --variant=apt --include=ca-certificates,git,locales --skip=cleanup/apt/lists \
    "${aptopts[@]}" \
    --customize-hook="$new.trust" \
    --customize-hook="copy-in $root/tools/install-deps.sh /root" \
    --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive bash /root/install-deps.sh --packages-only $list" \
    --customize-hook="rm -f \"\$1/root/install-deps.sh\"" \
    "$release" "$new" "${sources[@]}" >"$new.log" 2>&1 ||
    { tail -n 30 "$new.log" >&2; remove_root "$new"; fail "mmdebstrap failed (log: $new.log)"; }
  chroot "$new" dpkg-query -W -f='${Package} ${Version} ${Architecture}\n' >"$new/.packages"
  touch "$new/.complete"
  mv "$new" "$base"
  mv "$new.log" "$base.log"
  rm -f "$new.trust"
  echo "-- made in $((SECONDS - started)) s: $(wc -l <"$base/.packages") packages"
}

# A root is made (and old ones removed) under an exclusive lock; a run
# holds a shared one to its end, so that no root is removed under it.
mkdir -p "$cache"
exec {lock}>"$cache/$name.lock"
flock -s "$lock"
if ! fresh; then
  flock -x "$lock"
  fresh || make_root
  flock -s "$lock"
fi

# --- The run ------------------------------------------------------------------

run=$root/build/in-debian/$name
if ((keep)) && [[ -f $run/base ]] && [[ $(<"$run/base") == "$base" ]]; then
  assert_unmounted "$run/root"
  rm -rf --one-file-system "$run/work"
else
  remove_root "$run"
fi
mkdir -p "$run/changes" "$run/work" "$run/root"
echo "$base" >"$run/base"
# The commit, by a ref of its own for the fetch into the root (a commit of
# the working tree is named by no other).
git -C "$root" update-ref "refs/in-debian/$name" "$commit"
rm -rf "$run/with"
mkdir -p "$run/with"
[[ ${#with[@]} -eq 0 ]] || cp "${with[@]}" "$run/with/"
[[ $commit != HEAD || -z $(git -C "$root" status --porcelain --untracked-files=no) ]] ||
  echo "-- note: the tree has changes not committed; the root gets the commit $(git -C "$root" rev-parse --short HEAD)"

# The caller's terminal and variables that a run may set; the rest of the
# host's environment stays outside.
passed=(TERM LANG CI http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY)
for variable in $(compgen -e | grep -E '^SUMORA_'); do passed+=("$variable"); done
environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
for variable in "${passed[@]}"; do [[ -v $variable ]] && environment+=("$variable=${!variable}"); done

echo "-- in Debian $release ($(cat "$base/etc/debian_version")): $*"
set +e
unshare --mount --pid --fork --propagation private --kill-child bash -euo pipefail -c '
  base=$1 run=$2 repo=$3 name=$4
  shift 4
  top=$run/root
  mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/changes,workdir=$run/work" "$top"
  mount -t proc proc "$top/proc"
  mount --rbind /dev "$top/dev"
  mount --rbind /sys "$top/sys"
  mount -t tmpfs tmpfs "$top/run"
  mount -t tmpfs tmpfs "$top/tmp"
  cp /etc/resolv.conf "$top/etc/resolv.conf"
  # A checkout of the commit, with its history, as a clone has it: the
  # release and its checks read the commit from git.
  tree=$top/work/sumora
  [[ -d $tree/.git ]] || git init -q "$tree"
  git -C "$tree" fetch -q "$repo" "refs/in-debian/$name"
  git -C "$tree" -c advice.detachedHead=false checkout -q -f --detach FETCH_HEAD
  rm -rf "$top/work/with"
  cp -r "$run/with" "$top/work/with"
  exec chroot "$top" env -i "$@"
' in-debian "$base" "$run" "$root" "$name" "${environment[@]}" bash -c 'cd /work/sumora && exec "$@"' in-debian "$@"
status=$?
set -e
# The namespace has gone with its last process, and its mounts with it.
assert_unmounted "$run/root"
exit "$status"
