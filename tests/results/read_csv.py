# Reads a CSV file with Python's csv module and prints its rows as JSON, so
# that the results tests check exported files with a reader nobody here wrote.
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    print(json.dumps(list(csv.reader(f))))
