#!/usr/bin/env python3
"""Writes the reference heating seasons of EN 14825 as the constant data of the SCOP calculation.

EN 14825:2018, Annex B, gives the bin hours h_j of the average, warmer and colder reference heating
seasons for each outdoor temperature T_j in 1 K steps. The SCOP calculation holds them as 46 bins
from -30 to +15 degC (a bin outside a season's range holds 0 hours):

    python3 catalogue/climate/derive_heating_seasons.py <csv: season,Tj_degC,hours> [--write]

Without --write the C++ text is printed; with it, seasonal/heating_seasons.inc is replaced. The
check: every season's hours lie exactly on its range (average -10..15, warmer 2..15, colder
-22..15 degC), each bin in the range has hours, and the totals are 4910, 3590 and 6446 h.
"""

import argparse
import csv
import pathlib
import sys

LOW, HIGH = -30, 15  # the bins of the calculation, degC
SEASONS = {  # name in the file: (range low, range high, total hours)
    "average": (-10, 15, 4910),
    "warmer": (2, 15, 3590),
    "colder": (-22, 15, 6446),
}


def read(path):
    hours = {name: [0] * (HIGH - LOW + 1) for name in SEASONS}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            name, t, h = row["season"], int(row["Tj_degC"]), int(row["hours"])
            if name not in SEASONS:
                sys.exit(f"unknown season {name!r}")
            low, high, _ = SEASONS[name]
            if not low <= t <= high:
                sys.exit(f"{name}: {t} degC lies outside {low}..{high}")
            if hours[name][t - LOW]:
                sys.exit(f"{name}: {t} degC given twice")
            hours[name][t - LOW] = h
    for name, (low, high, total) in SEASONS.items():
        bins = hours[name]
        if any(bins[t - LOW] <= 0 for t in range(low, high + 1)):
            sys.exit(f"{name}: a bin of {low}..{high} degC has no hours")
        if sum(bins) != total:
            sys.exit(f"{name}: {sum(bins)} hours, not {total}")
    return hours


def text(hours):
    out = ["// The reference heating seasons of EN 14825:2018, Annex B: the bin hours h_j for each outdoor",
           "// temperature T_j of the average, warmer and colder seasons, as bins -30 .. +15 degC in 1 K steps.",
           "// Written by catalogue/climate/derive_heating_seasons.py from the standard's tables; not edited",
           "// by hand."]
    for name in ("warmer", "average", "colder"):
        bins = hours[name]
        out.append(f"inline constexpr std::array<int, kSeasonBins> k{name.capitalize()}Hours = {{")
        for start in range(0, len(bins), 12):
            out.append("    " + ", ".join(str(h) for h in bins[start:start + 12]) + ",")
        out.append(f"}};  // {sum(bins)} h")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv")
    parser.add_argument("--write", action="store_true")
    args = parser.parse_args()
    result = text(read(args.csv))
    if args.write:
        target = pathlib.Path(__file__).resolve().parents[2] / "seasonal" / "heating_seasons.inc"
        target.write_text(result)
        print(f"wrote {target}")
    else:
        sys.stdout.write(result)


if __name__ == "__main__":
    main()
