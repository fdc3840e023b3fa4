#!/usr/bin/env python3
"""Transcribes the published multi-fluid mixture parameters into Kelvra's mixture data file.

    fluids/tools/transcribe_mixtures.py SOURCE_FOLDER > fluids/data/blends.mixture

SOURCE_FOLDER holds binary_pairs.json (reducing parameters and departure weight per pair, with
each pair's literature key), departure_functions.json (the departure terms) and blends.csv (each
blend's components and mass composition). The parameters are written as published: Kunz-Wagner
pairs as beta_T gamma_T beta_v gamma_v, Lemmon's linear pairs as xi (K) and zeta (m3/mol), which
the model converts with the components' own reducing states. Component names are the property
library's ("CO2" is R744). The file closes with "end", so a truncated copy is recognised.
"""
import csv
import json
import sys
from pathlib import Path

NAMES = {"CO2": "R744"}


def name(n):
    return NAMES.get(n, n)


def number(x):
    return repr(float(x)) if not float(x).is_integer() else str(int(x)) if abs(x) < 1e15 else repr(float(x))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    src = Path(sys.argv[1])
    pairs = json.loads((src / "binary_pairs.json").read_text())
    functions = {f["Name"]: f for f in json.loads((src / "departure_functions.json").read_text())}
    out = sys.stdout
    out.write("# Kelvra mixture data: the multi-fluid Helmholtz model's binary parameters, departure\n")
    out.write("# functions and the blends' compositions, as published. Transcribed by\n")
    out.write("# fluids/tools/transcribe_mixtures.py; each pair and function names its literature key.\n")
    out.write("# pair NAME1 NAME2 KEY: parameters for i = NAME1, j = NAME2 (1/beta with the order swapped)\n")
    out.write("#   kunz_wagner beta_T gamma_T beta_v gamma_v | linear xi[K] zeta[m3/mol]\n")
    out.write("#   departure F FUNCTION (F = 0 and FUNCTION none: no departure term)\n")
    out.write("# function NAME KEY exponential: rows n t d l of n delta^d tau^t exp(-delta^l) (l = 0: no exp)\n")
    out.write("# blend NAME: component mass-percent rows\n\n")
    used = set()
    for p in pairs:
        out.write(f"pair {name(p['Name1'])} {name(p['Name2'])} {p['BibTeX']}\n")
        if "xi" in p:
            out.write(f"linear {number(p['xi'])} {number(p['zeta'])}\n")
        else:
            out.write("kunz_wagner " + " ".join(number(p[k]) for k in ("betaT", "gammaT", "betaV", "gammaV")) + "\n")
        fn = p.get("function") or "none"
        if fn != "none":
            used.add(fn)
        out.write(f"departure {number(p['F'])} {fn}\n\n")
    for fname in sorted(used):
        f = functions[fname]
        if f["type"] != "Exponential":
            sys.exit(f"{fname}: departure type {f['type']} is not transcribed")
        out.write(f"function {fname} {f['BibTeX']} exponential\n")
        if not len(f["n"]) == len(f["t"]) == len(f["d"]) == len(f["l"]):
            sys.exit(f"{fname}: the term lists differ in length")
        for n, t, d, l in zip(f["n"], f["t"], f["d"], f["l"]):
            out.write(f"{number(n)} {number(t)} {number(d)} {number(l)}\n")
        out.write("\n")
    with open(src / "blends.csv", newline="") as fh:
        for row in csv.DictReader(fh):
            comps = row["components"].split("/")
            mass = row["mass_percent"].split("/")
            if len(comps) != len(mass):
                sys.exit(f"{row['blend']}: {len(comps)} components but {len(mass)} shares")
            out.write(f"blend {row['blend']}  # mass per cent, ASHRAE 34\n")
            for c, m in zip(comps, mass):
                out.write(f"{name(c)} {m}\n")
            out.write("\n")
    out.write("end\n")


if __name__ == "__main__":
    main()
