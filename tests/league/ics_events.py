#!/usr/bin/python3
"""Reads an iCalendar file with the icalendar package and prints one line per event:
UID|DTSTART|DTEND|SUMMARY|LOCATION|STATUS|DESCRIPTION (line breaks of the description as "/")."""
import sys

import icalendar

with open(sys.argv[1], "rb") as f:
    cal = icalendar.Calendar.from_ical(f.read())
print("CALNAME|" + str(cal.get("X-WR-CALNAME", "")))
for event in cal.walk("VEVENT"):
    fields = [
        str(event.get("UID")),
        event.decoded("DTSTART").isoformat(),
        event.decoded("DTEND").isoformat(),
        str(event.get("SUMMARY")),
        str(event.get("LOCATION", "")),
        str(event.get("STATUS", "")),
        str(event.get("DESCRIPTION", "")).replace("\n", "/"),
    ]
    print("|".join(fields))
