#!/usr/bin/env bash
# Re-extracts the committed map sources in assets/usa/ from their public origins. The build never
# runs this; it needs npm, python3 and Rscript (Debian's r-base-core), and leaves nothing else
# behind. Afterwards rebuild, and rewrite the sample data with the new anchors:
#     cmake --build --preset default --target plexima_sample_data
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/usa"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent us-atlas@3.0.1 >/dev/null && tar xzf us-atlas-3.0.1.tgz)
python3 "$root/tools/extract_usa_states.py" "$work/package/states-albers-10m.json" \
    >"$out/states.txt"
Rscript "$root/tools/extract_usa_facts.R" >"$out/facts.txt"
echo "wrote $out/states.txt and $out/facts.txt"
