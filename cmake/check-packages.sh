#!/usr/bin/env bash
# check-packages.sh <build dir> <version> <program to start> <packages to build> <all packages...>
#
# Checks the Debian packages of a build tree:
# - every package's files, as its install component puts them in place: only
#   its own, all it needs, and no file in two packages;
# - the packages named in the comma-separated <packages to build> (all of them
#   if it is "all"), built with the tree's CPack configuration from the
#   binaries as built (in the test build they carry the sanitizers): name,
#   version, dependencies and files, with dpkg-deb;
# - the package of <program to start>, extracted into a scratch root and its
#   program started from there: it must open its window and find its content
#   beside its executable.
# CPack takes several seconds per package (it inspects every file), so the
# test builds a few; "all" checks the six, as before a release.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=$1 version=$2 start=$3 built=$4
shift 4
packages=("$@")
[ "$built" != all ] || built=$(IFS=,; echo "${packages[*]}")
IFS=, read -r -a built <<<"$built"

scratch=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# What each package must depend on, and what it must not: a library of another
# program, or a window system for the server. The shared libraries come from
# dpkg-shlibdeps; qt6-qpa-plugins is named by hand (loaded at run time).
declare -A needs=(
  [quadrel]="libqt6widgets6 qt6-qpa-plugins"
  [lexigrab]="libqt6widgets6 libqt6network6 libqt6printsupport6 qt6-qpa-plugins"
  [lexigrab-lobby]="libqt6core6 libqt6network6"
  [cubrix]="libqt6openglwidgets6 libqt6multimedia6 libglu1-mesa qt6-qpa-plugins"
  [glimmerock]="libqt6widgets6 libjpeg62-turbo qt6-qpa-plugins"
  [mendora]="libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins"
)
declare -A shuns=(
  [quadrel]="libqt6network6 libqt6multimedia6 libqt6opengl6 libqt6printsupport6 libjpeg62-turbo"
  [lexigrab]="libqt6multimedia6 libqt6opengl6 libjpeg62-turbo"
  [lexigrab-lobby]="libqt6gui6 libqt6widgets6 qt6-qpa-plugins libjpeg62-turbo"
  [cubrix]="libqt6network6 libqt6printsupport6 libjpeg62-turbo"
  [glimmerock]="libqt6network6 libqt6multimedia6 libqt6opengl6"
  [mendora]="libqt6network6 libqt6multimedia6 libqt6opengl6 libjpeg62-turbo"
)

# The files a package may hold: its own program and tools, content, desktop
# entry, metainfo and icons, and its manual pages, service units and documents.
allowed() {
  local p=$1 path=$2 q
  for q in "${packages[@]}"; do
    [ "$q" = "$p" ] || [ "$path" != "./usr/bin/$q" ] || return 1
  done
  case "$path" in
    ./usr/bin/"$p"-*) return 0 ;;
    ./usr/bin/"$p" | ./usr/share/"$p"/* | ./usr/share/applications/"$p".desktop) return 0 ;;
    ./usr/share/metainfo/*."$p".metainfo.xml) return 0 ;;
    ./usr/share/icons/hicolor/*/apps/"$p".png | ./usr/share/icons/hicolor/scalable/apps/"$p".svg) return 0 ;;
    ./usr/share/man/man[1-9]/"$p".[1-9]* | ./usr/share/doc/"$p"/*) return 0 ;;
    ./lib/systemd/system/"$p".* | ./lib/systemd/system/"$p"@.* | ./usr/lib/systemd/system/"$p".* | ./usr/lib/systemd/system/"$p"@.*) return 0 ;;
  esac
  return 1
}

# What each component installs.
: >"$scratch/all-files"
for p in "${packages[@]}"; do
  cmake --install "$build" --component "$p" --prefix "$scratch/stage/$p/usr" >/dev/null
  (cd "$scratch/stage/$p" && find . ! -type d | sort) >"$scratch/$p.files"
  while read -r path; do
    allowed "$p" "$path" || fail "$p: holds $path"
  done <"$scratch/$p.files"
  cat "$scratch/$p.files" >>"$scratch/all-files"
  has() { grep -qx -- "$1" "$scratch/$p.files" || fail "$p: lacks $1"; }
  has "./usr/bin/$p"
  if [ "$p" != lexigrab-lobby ]; then
    has "./usr/share/applications/$p.desktop"
    grep -q "^\./usr/share/metainfo/.*\.$p\.metainfo\.xml$" "$scratch/$p.files" || fail "$p: no metainfo"
    [ "$(grep -c "^\./usr/share/icons/hicolor/" "$scratch/$p.files")" -eq 10 ] || fail "$p: not 9 icon sizes and an SVG"
    grep -q "^\./usr/share/$p/" "$scratch/$p.files" || fail "$p: no content under share/$p"
  fi
done
dupes=$(sort "$scratch/all-files" | uniq -d)
[ -z "$dupes" ] || fail "files in two packages: $dupes"

# The packages themselves. CPack runs no "preinstall" build step for a Ninja
# tree; for the test tree it should not run one either (it would walk the
# whole build while other tests run).
components=$(IFS=';'; echo "${built[*]}")
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" -D "CPACK_COMPONENTS_ALL=$components" \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip -D CPACK_CMAKE_GENERATOR=Ninja >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; exit 1; }
arch=$(dpkg --print-architecture)
for p in "${built[@]}"; do
  deb=$scratch/out/${p}_${version}_${arch}.deb
  if [ ! -f "$deb" ]; then
    fail "$p: no ${deb##*/}"
    continue
  fi
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = "$p" ] || fail "$p: Package is '$(field Package)'"
  [ "$(field Version)" = "$version" ] || fail "$p: Version is '$(field Version)'"
  [ "$(field Architecture)" = "$arch" ] || fail "$p: Architecture is '$(field Architecture)'"
  [ -n "$(field Maintainer)" ] || fail "$p: no Maintainer"
  [ "$(field Description | wc -l)" -ge 2 ] || fail "$p: no long description"
  depends=" $(field Depends | sed -e 's/([^)]*)//g' -e 's/[,|]/ /g' | tr -s ' ') "
  for d in ${needs[$p]}; do
    [[ $depends == *" $d "* ]] || fail "$p: does not depend on $d (Depends:$depends)"
  done
  for d in ${shuns[$p]} "${packages[@]}"; do
    [[ $depends != *" $d "* ]] || fail "$p: depends on $d"
  done
  # The package holds exactly what its component installs.
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$scratch/$p.deb-files"
  cmp -s "$scratch/$p.files" "$scratch/$p.deb-files" ||
    fail "$p: the package's files differ from its component's: $(diff "$scratch/$p.files" "$scratch/$p.deb-files" | head -5)"
done

# One package installed into a scratch root and started from there, far from
# the build tree. The test build's binaries carry AddressSanitizer; the
# program is stopped from outside, so leak checking is left off.
root=$scratch/root
dpkg-deb -x "$scratch/out/${start}_${version}_${arch}.deb" "$root"
mkdir -p "$scratch/home"
(cd "$scratch" && HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local/share \
  ASAN_OPTIONS=detect_leaks=0:detect_odr_violation=0 exec "$root/usr/bin/$start" >"$scratch/run.log" 2>&1) &
pid=$!
title=
for _ in $(seq 1 120); do
  title=$(xwininfo -root -tree 2>/dev/null | grep -io "\"$start[^\"]*\"" | head -n 1 || true)
  [ -z "$title" ] || break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.25
done
if [ -z "$title" ]; then
  fail "$start from the package opened no window"
else
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "$start ended after opening its window"
fi
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
if grep -q "missing\|AddressSanitizer\|runtime error" "$scratch/run.log"; then
  fail "$start complained when started from the package:"
  cat "$scratch/run.log" >&2
fi

[ $failures -eq 0 ] || exit 1
echo "components ${packages[*]} in order; packages ${built[*]} in order; $start from its package opened its window $title"
