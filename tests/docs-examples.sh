#!/usr/bin/env bash
# The manual's complete examples are the files the tests run: each block
# that follows a line "<!-- example: PATH -->" in README.md or docs/*.md
# must hold PATH's text exactly (PATH from the top of the sources).
#
#   docs-examples.sh [SOURCE_DIR]
set -u
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top" || exit 2
python3 - README.md docs/*.md <<'PY'
import re, sys
problems, count = [], 0
for page in sys.argv[1:]:
    lines = open(page, encoding="utf-8").read().split("\n")
    for i, line in enumerate(lines):
        m = re.fullmatch(r"<!-- example: (\S+) -->", line)
        if not m:
            continue
        count += 1
        where = f"{page}:{i + 1}"
        if i + 1 >= len(lines) or not lines[i + 1].startswith("```"):
            problems.append(f"{where}: no block follows the example line")
            continue
        end = next((k for k in range(i + 2, len(lines)) if lines[k] == "```"), None)
        if end is None:
            problems.append(f"{where}: the block is not closed")
            continue
        shown = "\n".join(lines[i + 2:end]) + "\n"
        try:
            actual = open(m.group(1), encoding="utf-8").read()
        except OSError as e:
            problems.append(f"{where}: {m.group(1)}: {e.strerror}")
            continue
        if shown != actual:
            problems.append(f"{where}: the block differs from {m.group(1)}")
print(f"{count} examples checked")
for p in problems:
    print(p)
sys.exit(1 if problems or count == 0 else 0)
PY
