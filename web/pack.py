#!/usr/bin/env python3
"""Lays out the page's data folder: usage pack.py DATA_DIR FIRST_LIST.

Writes DATA_DIR/index.json (every file with its size, the files of the first load, and those
fetched in the background once the game runs) and DATA_DIR/first.pack (the first load's files
one after another, in the listed order). FIRST_LIST holds one pattern a line (fnmatch, relative
to the data folder; # starts a comment): what the loading scene and the first level read, and
after "later:" what the first minutes will want. The page fetches the pack before the game
starts, the "later" files in the background, and every other file when the game first reads it.
"""
import fnmatch
import json
import os
import sys


def main():
    data, first_list = sys.argv[1], sys.argv[2]
    files = {}
    for folder, _, names in os.walk(data):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), data).replace(os.sep, "/")
            if path in ("index.json", "first.pack"):
                continue
            files[path] = os.path.getsize(os.path.join(data, path))
    patterns, later_patterns = [], []
    with open(first_list, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line.startswith("later:"):
                later_patterns.append(line[len("later:"):].strip())
            elif line:
                patterns.append(line)

    def matching(pats):
        return [p for p in sorted(files) if any(fnmatch.fnmatchcase(p, pat) for pat in pats)]

    first, later = matching(patterns), matching(later_patterns)
    unmatched = [pat for pat in patterns + later_patterns if not any(fnmatch.fnmatchcase(p, pat) for p in files)]
    for pat in unmatched:
        print(f"pack: {first_list}: {pat} matches no data file", file=sys.stderr)
    with open(os.path.join(data, "first.pack"), "wb") as out:
        for path in first:
            with open(os.path.join(data, path), "rb") as f:
                out.write(f.read())
    with open(os.path.join(data, "index.json"), "w", encoding="utf-8") as out:
        json.dump({"files": files, "first": first, "later": later}, out, ensure_ascii=False, separators=(",", ":"))
    size = sum(files[p] for p in first)
    print(f"pack: {len(first)} files, {size / 1e6:.1f} MB in the first load, "
          f"{sum(files.values()) / 1e6:.1f} MB in all", file=sys.stderr)
    return 1 if unmatched else 0


if __name__ == "__main__":
    sys.exit(main())
