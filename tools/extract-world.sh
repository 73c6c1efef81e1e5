#!/usr/bin/env bash
# Re-extracts the committed world sample source, assets/world/countries.json, from its public
# origins: Natural Earth's countries as TopoJSON (npm package world-atlas) and per-country facts
# (npm package country-json). The build never runs this; it needs npm and python3, and leaves
# nothing else behind. The build turns the file into the world map set with plexima-mapset.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/world"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$out" "$work/atlas" "$work/facts"
(cd "$work" && npm pack --silent world-atlas@2.0.2 country-json@2.3.0 >/dev/null)
tar xzf "$work/world-atlas-2.0.2.tgz" -C "$work/atlas"
tar xzf "$work/country-json-2.3.0.tgz" -C "$work/facts"
python3 "$root/tools/extract_world_countries.py" "$work/atlas/package/countries-110m.json" \
    "$work/facts/package/src" >"$out/countries.json"
echo "wrote $out/countries.json"
