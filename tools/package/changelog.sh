#!/bin/sh
# Reads CHANGELOG.md (a "## VERSION (YYYY-MM-DD)" heading per version, newest
# first, and "- " lines under it, continued by lines indented two spaces) and
# prints one of:
#   changelog.sh version CHANGELOG.md                 the newest version
#   changelog.sh date CHANGELOG.md                    the newest version's date
#   changelog.sh debian CHANGELOG.md "NAME <MAIL>"    Debian's changelog form
#   changelog.sh releases CHANGELOG.md                AppStream's <releases>
set -eu
mode=$1 file=$2 maintainer=${3:-}
[ -r "$file" ] || { echo "changelog.sh: cannot read $file" >&2; exit 1; }
LC_ALL=C awk -v mode="$mode" -v maintainer="$maintainer" '
function fail(why) { printf "changelog.sh: %s, line %d: %s\n", FILENAME, FNR, why > "/dev/stderr"; bad = 1; exit 1 }
function xml(s) { gsub(/&/, "\\&amp;", s); gsub(/</, "\\&lt;", s); gsub(/>/, "\\&gt;", s); return s }
# Words of s on lines of at most 78 columns, the first after lead, the rest after indent.
function wrap(s, lead, indent,   n, w, i, line, out) {
  n = split(s, w, " "); line = lead; out = ""
  for (i = 1; i <= n; i++) {
    if (line != lead && line != indent && length(line) + 1 + length(w[i]) > 78) { out = out line "\n"; line = indent }
    line = (line == lead || line == indent) ? line w[i] : line " " w[i]
  }
  return out line "\n"
}
function rfc2822(day,   cmd, r) { cmd = "date -u -R -d " day; cmd | getline r; close(cmd); return r }
/^## / {
  if (!match($0, /^## [0-9]+\.[0-9]+\.[0-9]+ \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/)) fail("not \"## VERSION (YYYY-MM-DD)\"")
  versions++; split($0, f, /[ ()]+/); version[versions] = f[2]; date[versions] = f[3]; next
}
/^- / { if (!versions) fail("a change before the first version"); items[versions]++; item[versions, items[versions]] = substr($0, 3); next }
/^  [^ ]/ && versions && items[versions] { sub(/^ +/, ""); item[versions, items[versions]] = item[versions, items[versions]] " " $0; next }
END {
  if (bad) exit 1
  if (!versions) { print "changelog.sh: no version in " FILENAME > "/dev/stderr"; exit 1 }
  if (mode == "version") { print version[1]; exit }
  if (mode == "date") { print date[1]; exit }
  if (mode == "releases") print "  <releases>"
  for (v = 1; v <= versions; v++) {
    if (!items[v]) { print "changelog.sh: version " version[v] " lists no change" > "/dev/stderr"; exit 1 }
    if (mode == "debian") {
      printf "tenvials (%s) unstable; urgency=medium\n\n", version[v]
      for (i = 1; i <= items[v]; i++) printf "%s", wrap(item[v, i], "  * ", "    ")
      printf "\n -- %s  %s\n", maintainer, rfc2822(date[v])
      if (v < versions) print ""
    } else if (mode == "releases") {
      printf "    <release version=\"%s\" date=\"%s\">\n      <description>\n        <ul>\n", version[v], date[v]
      for (i = 1; i <= items[v]; i++) printf "          <li>%s</li>\n", xml(item[v, i])
      printf "        </ul>\n      </description>\n    </release>\n"
    }
  }
  if (mode == "releases") print "  </releases>"
}' "$file"
