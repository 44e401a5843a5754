#!/usr/bin/env python3
"""Compares standings as a browser printed them (pdftotext -layout) with `kbtool tabelle --csv`.

standings_text.py TABELLE.csv TEXT
    every row of the CSV is a line of the text, in the CSV's order: place, team, games, won,
    drawn, lost, goals, goals against, difference and points (the difference may carry a sign,
    the goals may stand as "a : b").
standings_text.py TABELLE.csv TEXT --line WORD --team NAME
    a line of the few from the first one holding WORD starts with NAME's place and shows its
    points (the overview of the club's teams).
"""
import csv
import re
import sys

NUMBER = re.compile(r"[+\-\u2212\u2013]?\d+")


def number(token):
    return int(token.replace("\u2212", "-").replace("\u2013", "-").replace("+", ""))


def rows(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter=";"))


def figures(row):
    return [int(row[k]) for k in ("Spiele", "G", "U", "V", "Tore", "Gegen", "Diff", "Punkte")]


def full(table, lines):
    printed = [l for l in lines if re.match(r"\s*\d+\.\s", l) and len(NUMBER.findall(l)) >= 9]
    if len(printed) != len(table):
        sys.exit("%d standings rows printed, %d expected:\n%s" % (len(printed), len(table), "\n".join(printed)))
    at = 0
    for row in table:
        name = row["Verein"]
        for i in range(at, len(lines)):
            line = lines[i]
            pos = line.find(name)
            if pos < 0:
                continue
            found = [number(t) for t in NUMBER.findall(line[pos + len(name):])]
            # A mark of the own club may stand between place and name.
            place = re.search(r"(\d+)\.?[\s\W]*$", line[:pos])
            if found[:8] == figures(row) and len(found) == 8 and place and place.group(1) == row["Platz"]:
                at = i + 1
                break
        else:
            near = [l for l in lines if name in l]
            sys.exit("row %s. %s %s not printed after line %d; lines with the name:\n%s"
                     % (row["Platz"], name, figures(row), at + 1, "\n".join(near) or "(none)"))


def overview(table, lines, word, team):
    row = next((r for r in table if r["Verein"] == team), None)
    if row is None:
        sys.exit("%s is not in the standings" % team)
    start = next((i for i, l in enumerate(lines) if word in l), None)
    if start is None:
        sys.exit("no line with %s" % word)
    # The block of the league: its heading and the few lines after it.
    for line in lines[start:start + 8]:
        found = [t.lstrip("+") for t in NUMBER.findall(line)]
        if found[:1] == [row["Platz"]] and row["Punkte"] in found[1:]:
            return
    sys.exit("%s: place %s and points %s expected under %s:\n%s"
             % (team, row["Platz"], row["Punkte"], word, "\n".join(lines[start:start + 8])))


def main():
    table = rows(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as f:
        lines = f.read().splitlines()
    if not table:
        sys.exit("the CSV has no rows")
    if len(sys.argv) == 3:
        full(table, lines)
    elif len(sys.argv) == 7 and sys.argv[3] == "--line" and sys.argv[5] == "--team":
        overview(table, lines, sys.argv[4], sys.argv[6])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
