#!/usr/bin/env python3
"""Derives the climate locations of the sample catalogue from hourly typical-year weather files.

Each location becomes twelve ascending ambient-temperature bins with their day and night hours, as
the seasonal-efficiency and running-cost calculations use them. The figures are written as the
"climates" array of catalogue/source/catalogue.json (the build reads only that file):

    python3 catalogue/climate/derive_bins.py <folder of the weather files> [--write]

Without --write the array is printed. One rule for every place:
  - the dry-bulb temperature of each of the 8760 hours of the typical year;
  - bins 5 K wide centred on multiples of 5 degC (a bin at 10 degC holds 7.5 <= t < 12.5); the first
    bin is the one holding the coldest hour, then eleven more upwards; an hour above the twelfth
    bin's range counts in the twelfth (none does for these places);
  - day (high-tariff) hours are those starting from 07:00 up to 23:00 local standard time (16 a
    day), night hours the other 8; hour-ending time stamps (TMY2, TMY3, EPW) name the hour that
    ends then; the PVGIS file is in UTC and is shifted by +1 h to Central European standard time;
  - every year must hold 8760 hours and no bin below the last one with hours may be empty.
"""

import argparse
import csv
import json
import math
import pathlib
import sys

DAY_START, DAY_END = 7, 23  # local standard time, hours starting at 7..22


def tmy3(path):
    """(hour ending 1..24 in LST, dry bulb) of a TMY3 CSV file."""
    with open(path, newline="", encoding="latin-1") as f:
        rows = list(csv.reader(f))
    header = rows[1]
    column = header.index("Dry-bulb (C)")
    hours = []
    for row in rows[2:]:
        if not row:
            continue
        hour = int(row[1].split(":")[0])
        hours.append((hour, float(row[column])))
    return hours


def tmy2(path):
    """TMY2: fixed width, hour in columns 8-9, dry bulb in columns 68-71 in tenths of degC."""
    hours = []
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    for line in lines[1:]:
        if not line.strip():
            continue
        hour = int(line[7:9])
        hours.append((hour, int(line[67:71]) / 10.0))
    return hours


def epw_utc(path, shift):
    """EPW: data lines after the 8 header lines; hour (4th field) ends in UTC; dry bulb 7th."""
    hours = []
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    for line in lines[8:]:
        fields = line.split(",")
        if len(fields) < 7:
            continue
        hour = (int(fields[3]) - 1 + shift) % 24 + 1  # hour ending, local standard time
        hours.append((hour, float(fields[6])))
    return hours


def bins(hours):
    if len(hours) != 8760:
        raise SystemExit(f"{len(hours)} hours, not 8760")
    centre = lambda t: 5 * math.floor((t + 2.5) / 5)
    first = min(centre(t) for _, t in hours)
    day = [0] * 12
    night = [0] * 12
    for hour_ending, t in hours:
        i = min(11, (centre(t) - first) // 5)
        start = hour_ending - 1  # the hour starts then
        if DAY_START <= start < DAY_END:
            day[i] += 1
        else:
            night[i] += 1
    used = max(i for i in range(12) if day[i] + night[i] > 0)
    for i in range(used):
        if day[i] + night[i] == 0:
            raise SystemExit(f"bin {i + 1} is empty below the last used bin {used + 1}")
    return [{"temperature": first + 5 * i, "dayHours": day[i], "nightHours": night[i]} for i in range(12)]


BINNING = ("12 bins 5 K wide centred on multiples of 5 degC from the bin of the coldest hour; "
           "dry-bulb temperature of each of the 8760 hours")
DAY_WINDOW = "day hours start from 07:00 up to 23:00 local standard time, night hours the others"

PLACES = [
    ("Melbourne, Florida", "722040TYA.CSV", tmy3,
     "NREL, National Solar Radiation Database, TMY3",
     "722040 Melbourne Regional Airport, 28.117 N 80.650 W, 11 m", "typical months of 1991-2005"),
    ("Greensboro, North Carolina", "723170TYA.CSV", tmy3,
     "NREL, National Solar Radiation Database, TMY3",
     "723170 Greensboro Piedmont Triad International Airport, 36.100 N 79.950 W, 273 m", "typical months of 1991-2005"),
    ("Albuquerque, New Mexico", "723650TYA.CSV", tmy3,
     "NREL, National Solar Radiation Database, TMY3",
     "723650 Albuquerque International Airport, 35.040 N 106.620 W, 1619 m", "typical months of 1991-2005"),
    ("Sacramento, California", "724839TYA.CSV", tmy3,
     "NREL, National Solar Radiation Database, TMY3",
     "724839 Sacramento Metropolitan Airport, 38.700 N 121.583 W, 7 m", "typical months of 1991-2005"),
    ("Miami, Florida", "12839.tm2", tmy2,
     "NREL, National Solar Radiation Database, TMY2",
     "12839 Miami, 25.80 N 80.27 W, 2 m", "typical months of 1961-1990"),
    ("Piedmont, Italy 45.0N 8.0E", "tmy_45.000_8.000_2005_2023.epw", lambda p: epw_utc(p, 1),
     "PVGIS (c) European Union, 2001-2024, typical meteorological year from ECMWF ERA5",
     "45.000 N 8.000 E, 250 m (Piedmont, Italy); hours shifted from UTC to CET", "typical months of 2005-2023"),
]


def derive(folder):
    climates = []
    for name, file, reader, data_set, station, years in PLACES:
        assert len(name) <= 29, name
        climates.append({
            "name": name,
            "source": {"dataSet": data_set, "station": station, "years": years,
                       "binning": BINNING, "dayWindow": DAY_WINDOW},
            "bins": bins(reader(folder / file)),
        })
    return climates


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--write", action="store_true", help="write the array into catalogue/source/catalogue.json")
    args = parser.parse_args()
    climates = derive(args.folder)
    if not args.write:
        json.dump(climates, sys.stdout, indent=2)
        print()
        return
    target = pathlib.Path(__file__).resolve().parent.parent / "source" / "catalogue.json"
    text = target.read_text(encoding="utf-8")
    start = text.index('  "climates": [')
    end = text.index("\n  ]", start) + len("\n  ]")
    lines = ['  "climates": [']
    for k, c in enumerate(climates):
        body = json.dumps(c, ensure_ascii=False)
        lines.append("    " + body + ("," if k + 1 < len(climates) else ""))
    lines.append("  ]")
    target.write_text(text[:start] + "\n".join(lines) + text[end:], encoding="utf-8")
    print(f"{target}: {len(climates)} locations")


if __name__ == "__main__":
    main()
