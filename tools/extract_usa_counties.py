#!/usr/bin/env python3
"""Writes the county sample's source layer: the counties of a projected TopoJSON atlas with, per
county, a unique name ("Autauga, AL"), its state, its FIPS code and the unemployment figures of
R's maps package.

    extract_usa_counties.py <counties-albers-10m.json> <unemployment.txt> > counties.json

The atlas is the 2017 county geography; R's table is older (before 2015). Two counties were
renamed and given new codes in between (listed in RENAMED); a county the table lacks keeps empty
figures, a row of the table the atlas lacks (Puerto Rico's municipios, a city merged into its
county) is left out. Independent cities that share their name with a county of their state are
named "... city", as the Census Bureau names them. The atlas's layout units (975 x 610) point
downwards: plexima-mapset reads the layer as planar with --flip-y."""
import json
import sys
from collections import Counter

# the code of 2017: the older code of R's table
RENAMED = {"02158": "02270", "46102": "46113"}
# the states' codes that R's datasets lack
EXTRA_STATES = {"District of Columbia": "DC"}


def read_table(path):
    states, counties = {}, {}
    with open(path, encoding="utf-8") as f:
        next(f)
        for line in f:
            kind, code, name, population, unemployment = line.rstrip("\n").split(";")
            if kind == "state":
                states[name] = code
            else:
                counties[code.zfill(5)] = (int(population), float(unemployment))
    states.update(EXTRA_STATES)
    return states, counties


def main():
    topology_path, table_path = sys.argv[1], sys.argv[2]
    with open(topology_path, encoding="utf-8") as f:
        topology = json.load(f)
    abbreviations, figures = read_table(table_path)
    state_names = {g["id"]: g["properties"]["name"]
                   for g in topology["objects"]["states"]["geometries"]}

    counts = Counter((g["id"][:2], g["properties"]["name"])
                     for g in topology["objects"]["counties"]["geometries"])
    kept = []
    for geometry in topology["objects"]["counties"]["geometries"]:
        fips = geometry["id"]
        state = state_names[fips[:2]]
        population, unemployment = figures.get(RENAMED.get(fips, fips), (None, None))
        name = geometry["properties"]["name"]
        # an independent city (county code 500 and up) named as the county beside it
        if counts[(fips[:2], name)] > 1 and int(fips[2:]) >= 500:
            name += " city"
        geometry["properties"] = {
            "name": f"{name}, {abbreviations[state]}",
            "state": state,
            "fips": fips,
            "population": population,
            "unemployment": unemployment,
        }
        geometry.pop("id", None)
        kept.append(geometry)
    names = [g["properties"]["name"] for g in kept]
    if len(set(names)) != len(names):
        sys.exit("county names are not unique")
    missing = sum(1 for g in kept if g["properties"]["unemployment"] is None)
    print(f"{len(kept)} counties, {missing} without figures", file=sys.stderr)
    # only the counties: the states' and the nation's outlines are not needed
    topology["objects"] = {"counties": {"type": "GeometryCollection", "geometries": kept}}
    json.dump(topology, sys.stdout, ensure_ascii=False, separators=(",", ":"))
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
