#!/usr/bin/env python3
"""Writes the world sample's source layer: the countries of a Natural Earth TopoJSON file with,
per country, its name, a short code and facts joined from country-json's tables.

    extract_world_countries.py <countries-110m.json> <country-json src folder> > countries.json

Countries are joined by their ISO 3166 numeric code, then by name, then by the few names the two
sources spell differently. A fact the tables lack stays null (an empty cell in the data file)."""
import json
import sys

ALIASES = {
    "Fiji": "Fiji Islands",
    "Dem. Rep. Congo": "The Democratic Republic of Congo",
}
# country-json's coastline table mixes thousands separators into its numbers (1.424 for 1,424 km),
# so it is left out.
EXTRA_CODES = {"Taiwan": "TW", "Kosovo": "XK"}
FACTS = [  # property, country-json table, its field
    ("population", "country-by-population", "population"),
    ("area", "country-by-surface-area", "area"),
    ("density", "country-by-population-density", "density"),
    ("life_expectancy", "country-by-life-expectancy", "expectancy"),
    ("temperature", "country-by-yearly-average-temperature", "temperature"),
]


def table(folder, name, field):
    with open(f"{folder}/{name}.json", encoding="utf-8") as f:
        return {row["country"]: row[field] for row in json.load(f)}


def number(value):
    if value is None or value == "":
        return None
    try:
        return float(value) if "." in str(value) else int(value)
    except ValueError:
        return None


def main():
    topology_path, folder = sys.argv[1], sys.argv[2]
    with open(topology_path, encoding="utf-8") as f:
        topology = json.load(f)
    by_iso = {}
    for name, iso in table(folder, "country-by-iso-numeric", "iso").items():
        if number(iso) is not None:
            by_iso[int(iso)] = name
    codes = table(folder, "country-by-abbreviation", "abbreviation")
    facts = {prop: table(folder, name, field) for prop, name, field in FACTS}
    known = set(facts["population"])

    for geometry in topology["objects"]["countries"]["geometries"]:
        name = geometry["properties"]["name"]
        iso = geometry.get("id")
        match = by_iso.get(int(iso)) if iso else None
        if match is None:
            match = name if name in known else ALIASES.get(name)
        properties = {"name": name, "short": codes.get(match) or EXTRA_CODES.get(name, "")}
        # the ISO 3166-1 numeric code, as text with its zeros: the map set's second key
        properties["iso"] = iso or ""
        for prop, _, _ in FACTS:
            properties[prop] = number(facts[prop].get(match)) if match else None
        geometry["properties"] = properties
        geometry.pop("id", None)
    # only the countries: the merged land outline is not needed
    topology["objects"] = {"countries": topology["objects"]["countries"]}
    json.dump(topology, sys.stdout, ensure_ascii=False, separators=(",", ":"))
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
