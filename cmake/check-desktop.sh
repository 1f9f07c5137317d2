#!/usr/bin/env bash
# check-desktop.sh <build dir> <program> <metainfo id> <source dir> <screenshot base url> <icon checker> <sizes...>
#
# Installs one program's package component into a scratch prefix and checks
# its desktop integration as installed: the desktop entry (desktop-file-validate),
# the AppStream metainfo (appstreamcli, without the network) and how the two
# and the icons fit together, the screenshots it names, and every icon size.
set -euo pipefail
build=$1 program=$2 id=$3 source=$4 base=$5 iconcheck=$6
shift 6
sizes=("$@")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
prefix=$root/usr
cmake --install "$build" --component "$program" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The desktop entry: valid, and the only one; it starts the installed program
# and names its icon.
desktop=$prefix/share/applications/$program.desktop
entries=$(cd "$prefix/share/applications" && ls)
[ "$entries" = "$program.desktop" ] || fail "share/applications holds '$entries', expected $program.desktop alone"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate has remarks: $report"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = "$program" ] || fail "Exec is '$(entry Exec)'"
[ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
[ "$(entry Icon)" = "$program" ] || fail "Icon is '$(entry Icon)'"
categories=$(entry Categories)
case "$categories" in
  Game\;?*\;) ;;
  *) fail "Categories '$categories' is not Game and at least one more" ;;
esac
[ -n "$(entry Keywords)" ] || fail "no Keywords"

# The metainfo: valid on its own and together with the installed tree
# (validate-tree finds the desktop entry its launchable names).
metainfo=$prefix/share/metainfo/$id.metainfo.xml
infos=$(cd "$prefix/share/metainfo" && ls)
[ "$infos" = "$id.metainfo.xml" ] || fail "share/metainfo holds '$infos', expected $id.metainfo.xml alone"
report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
report=$(appstreamcli validate-tree --no-net --no-color "$root" 2>&1) || fail "appstreamcli validate-tree: $report"
xpath() { xmllint --xpath "$1" "$metainfo" 2>/dev/null || true; }
[ "$(xpath 'string(/component/id)')" = "$id" ] || fail "the metainfo's id is not $id"
[ "$(xpath 'string(/component/launchable[@type="desktop-id"])')" = "$program.desktop" ] ||
  fail "the launchable is not $program.desktop"
[ "$(xpath 'string(/component/provides/binary)')" = "$program" ] || fail "it does not provide the binary $program"
[ "$(xpath 'count(/component/releases/release[@version="1.0"]/description)')" = 1 ] ||
  fail "no release notes for 1.0"
[ "$(xpath 'string(/component/content_rating/@type)')" = oars-1.1 ] || fail "no OARS content rating"
# Every screenshot is a file of docs/screenshots under the published address.
shots=$(xpath '/component/screenshots/screenshot/image/text()')
[ -n "$shots" ] || fail "no screenshots"
for url in $shots; do
  case "$url" in
    "$base"/*) [ -f "$source/docs/screenshots/${url#"$base"/}" ] || fail "$url: no such file in docs/screenshots" ;;
    *) fail "$url is not under $base" ;;
  esac
done

# Icons: every size at its size, and the scalable one.
"$iconcheck" "$prefix/share/icons/hicolor" "$program" "${sizes[@]}" || fail "icons (above)"
expected=$(for n in "${sizes[@]}"; do echo "${n}x${n}/apps/$program.png"; done; echo "scalable/apps/$program.svg")
installed=$(cd "$prefix/share/icons/hicolor" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$(sort <<<"$expected")" ] || fail "installed icons differ from the sizes: $installed"

[ $failures -eq 0 ] || exit 1
echo "$program: desktop entry, metainfo $id and ${#sizes[@]} icon sizes plus SVG are in order"
