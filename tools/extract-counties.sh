#!/usr/bin/env bash
# Re-extracts the committed county sample source, assets/counties/counties.json, from its public
# origins: the county outlines of the npm package us-atlas and the county unemployment table of
# R's maps package (Debian's r-cran-maps). The build never runs this; it needs npm, python3 and
# Rscript with the maps package, and leaves nothing else behind. The build turns the file into
# the county map set with plexima-mapset.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/counties"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$out"
(cd "$work" && npm pack --silent us-atlas@3.0.1 >/dev/null && tar xzf us-atlas-3.0.1.tgz)
Rscript "$root/tools/extract_county_unemployment.R" >"$work/unemployment.txt"
python3 "$root/tools/extract_usa_counties.py" "$work/package/counties-albers-10m.json" \
    "$work/unemployment.txt" >"$out/counties.json"
echo "wrote $out/counties.json"
