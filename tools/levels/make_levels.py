#!/usr/bin/env python3
"""Writes the campaign's level files from the campaign table and the board drawings.

    make_levels.py [--table FILE] [--shapes FILE] [--out FOLDER] [--check FOLDER]

Each chapter of the table has a seed; each level row says its board, how many chip kinds
it uses, where its layered cells, chests, chains and special chips go and its time. The
tool places them symmetrically, fills the board with chips that make no run of three but
leave moves, checks that the goal can be reached, and writes "level-N.txt". The same
seeds give the same files, so the levels can be remade and reviewed from the table.
With --check it compares the files in FOLDER with what it would write.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# The board must stand between the panels at the top and the power-up bar at the bottom.
MAX_ROWS, MAX_COLS = 10, 12
# Ordinary kinds in the order levels take them: the four resources, then the gems.
KIND_ORDER = [1, 2, 3, 4, 5, 6, 7, 8]
SPECIAL_IDS = [201, 202, 203]
MIN_MOVES = 3


class LevelError(Exception):
    pass


class Rng:
    """A small generator of our own, so the files do not depend on Python's."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def next(self):
        x = self.s
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.s = x
        return x

    def below(self, n):
        return self.next() % n

    def weighted(self, weights):
        total = sum(weights)
        pick = self.next() % total
        for i, w in enumerate(weights):
            if pick < w:
                return i
            pick -= w
        return len(weights) - 1


# ---------------------------------------------------------------- reading the descriptions

def read_shapes(path):
    shapes, name = {}, None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("shape "):
                name = line.split()[1]
                shapes[name] = []
            elif line.strip() and not line.lstrip().startswith(";"):
                if name is None:
                    raise LevelError(f"{path}: a board row before any shape")
                shapes[name].append(line.strip())
    for n, rows in shapes.items():
        if len({len(r) for r in rows}) != 1:
            raise LevelError(f"{path}: shape {n} has rows of different lengths")
        if any(ch not in ".#C" for r in rows for ch in r):
            raise LevelError(f"{path}: shape {n} uses a mark other than . # C")
    return shapes


COLUMNS = ["level", "board", "kinds", "single", "double", "chests", "chain1", "chain2", "specials", "place", "time"]


def read_table(path):
    chapters, levels = [], []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if parts[0] == "chapter":
                fields = dict(p.split("=", 1) for p in parts[2:])
                chapters.append({"chapter": int(parts[1]), "seed": int(fields["seed"]),
                                 "background": int(fields.get("background", parts[1]))})
                continue
            if not chapters:
                raise LevelError(f"{path}:{n}: a level before any chapter")
            if len(parts) != len(COLUMNS):
                raise LevelError(f"{path}:{n}: {len(parts)} columns, the table has {len(COLUMNS)}")
            row = dict(zip(COLUMNS, parts))
            for key in COLUMNS:
                if key not in ("board", "place"):
                    row[key] = int(row[key])
            row["chapter"] = chapters[-1]
            levels.append(row)
    numbers = [r["level"] for r in levels]
    if numbers != list(range(1, len(levels) + 1)):
        raise LevelError(f"{path}: levels must run 1, 2, 3 ... without a gap")
    return levels


# ---------------------------------------------------------------- the board

class Board:
    def __init__(self, mask, creators):
        self.rows, self.cols = len(mask), len(mask[0])
        self.kind = [[1 if mask[r][c] else 0 for c in range(self.cols)] for r in range(self.rows)]
        self.chip = [[0] * self.cols for _ in range(self.rows)]
        self.chest = [[0] * self.cols for _ in range(self.rows)]
        self.chain = [[0] * self.cols for _ in range(self.rows)]
        self.creators = creators
        self.time = 0
        self.kinds = []
        self.background = ""

    def cell(self, r, c):
        return 0 <= r < self.rows and 0 <= c < self.cols and self.kind[r][c] != 0

    def cells(self):
        return [(r, c) for r in range(self.rows) for c in range(self.cols) if self.kind[r][c]]


def board_mask(spec, shapes):
    """The board's cells and its creators: "6x7" is a full grid, any other name a drawing."""
    if "x" in spec and spec.replace("x", "").isdigit():
        r, c = (int(v) for v in spec.split("x"))
        mask = [[True] * c for _ in range(r)]
        marks = None
    else:
        if spec not in shapes:
            raise LevelError(f"no board drawing named {spec}")
        mask = [[ch != "." for ch in row] for row in shapes[spec]]
        marks = [(r, c) for r, row in enumerate(shapes[spec]) for c, ch in enumerate(row) if ch == "C"]
    rows, cols = len(mask), len(mask[0])
    if marks:
        creators = marks
    else:
        # Chips enter at the top of every column and under every hole.
        creators = [(r, c) for c in range(cols) for r in range(rows)
                    if mask[r][c] and (r == 0 or not mask[r - 1][c])]
        creators.sort()
    return mask, creators


# ---------------------------------------------------------------- rules the game plays by

def movable(b, r, c):
    return b.cell(r, c) and b.chip[r][c] and not b.chest[r][c] and not b.chain[r][c] and b.chip[r][c] <= 200


def joins(b, r, c, id_):
    """A cell whose chip continues a run of id_ (a chest stops a run, a chain does not)."""
    return b.cell(r, c) and not b.chest[r][c] and b.chip[r][c] == id_


def run_through(b, r, c):
    if not b.cell(r, c) or b.chest[r][c] or not b.chip[r][c]:
        return False
    id_ = b.chip[r][c]
    for dr, dc in ((1, 0), (0, 1)):
        n = 1
        for s in (1, -1):
            k = 1
            while joins(b, r + s * dr * k, c + s * dc * k, id_):
                n, k = n + 1, k + 1
        if n >= 3:
            return True
    return False


def runs_at_start(b):
    """Any three alike in a line, chests or not: the board must open quiet."""
    found = []
    for r, c in b.cells():
        id_ = b.chip[r][c]
        if not id_:
            continue
        for dr, dc in ((1, 0), (0, 1)):
            if all(b.cell(r + k * dr, c + k * dc) and b.chip[r + k * dr][c + k * dc] == id_ for k in (1, 2)):
                found.append((r, c))
    return found


def moves(b):
    out = []
    for r, c in b.cells():
        for dr, dc in ((0, 1), (1, 0)):
            r2, c2 = r + dr, c + dc
            if not (movable(b, r, c) and movable(b, r2, c2)):
                continue
            b.chip[r][c], b.chip[r2][c2] = b.chip[r2][c2], b.chip[r][c]
            if run_through(b, r, c) or run_through(b, r2, c2):
                out.append(((r, c), (r2, c2)))
            b.chip[r][c], b.chip[r2][c2] = b.chip[r2][c2], b.chip[r][c]
    return out


def fed_cells(b):
    """The cells new chips can reach: from a creator, falling straight or sliding down
    beside a column that a hole closes above."""
    creators = set(b.creators)
    fed = set()
    for r in range(b.rows):
        for c in range(b.cols):
            if not b.kind[r][c]:
                continue
            if (r, c) in creators or (r > 0 and (r - 1, c) in fed):
                fed.add((r, c))
                continue
            if r == 0:
                continue
            k = r - 1
            while k >= 0 and b.kind[k][c]:
                k -= 1
            closed = k >= 0
            if closed and any((r - 1, c + s) in fed for s in (-1, 1)):
                fed.add((r, c))
    return fed


def check(b):
    """Every rule a shipped level keeps; raises LevelError with the first one broken."""
    if not (3 <= b.rows <= MAX_ROWS and 3 <= b.cols <= MAX_COLS):
        raise LevelError(f"a {b.rows}x{b.cols} board does not fit between the panels")
    if not b.kinds or any(k < 1 or k > 100 for k in b.kinds):
        raise LevelError("the refill needs ordinary chip kinds")
    if b.time <= 0:
        raise LevelError("no time")
    if runs_at_start(b):
        raise LevelError(f"a run of three at the start, at {runs_at_start(b)[0]}")
    if not moves(b):
        raise LevelError("no move at the start")
    cells = b.cells()
    starved = set(cells) - fed_cells(b)
    if starved:
        raise LevelError(f"no chip can reach {sorted(starved)[0]}")
    layered = [p for p in cells if b.kind[p[0]][p[1]] > 1]
    specials = [p for p in cells if b.chip[p[0]][p[1]] > 200]
    if not layered and not specials:
        raise LevelError("nothing to clear: the level would be won at once")
    creators = set(b.creators)
    for r, c in specials:
        k = r + 1
        while b.cell(k, c):
            if (k, c) in creators:
                raise LevelError(f"the special chip at {(r, c)} would sit on a creator forever")
            k += 1
    for r, c in cells:
        if b.chip[r][c] == 0:
            raise LevelError(f"the cell {(r, c)} starts empty")


# ---------------------------------------------------------------- placing the pieces

def region_score(b, r, c, place):
    """How well a cell suits a region: the pieces go to the best cells first, so they
    gather into a shape the eye takes in at once."""
    mid_r, mid_c = (b.rows - 1) / 2, (b.cols - 1) / 2
    if place == "middle":
        return -((r - mid_r) ** 2 + (c - mid_c) ** 2) ** 0.5
    if place == "cross":
        return -min(abs(r - mid_r), abs(c - mid_c))
    if place == "ring":
        return -min(r, c, b.rows - 1 - r, b.cols - 1 - c)
    if place == "top":
        return -r
    if place == "low":
        return r
    if place == "all":
        return 0
    raise LevelError(f"unknown place {place}")


def mirror_units(b, free):
    units, seen = [], set()
    for r, c in sorted(free):
        if (r, c) in seen:
            continue
        m = (r, b.cols - 1 - c)
        if m != (r, c) and m in free:
            units.append([(r, c), m])
            seen.update(((r, c), m))
        else:
            units.append([(r, c)])
            seen.add((r, c))
    return units


def choose(b, rng, free, count, place, prefer=None):
    """count cells of free, in mirrored pairs where the board allows, the best cells for
    place first (and the cells of prefer before any other), ties drawn at random."""
    units = mirror_units(b, set(free))
    keyed = []
    for u in units:
        first = 1 if prefer and all(p in prefer for p in u) else 0
        jitter = rng.below(1000) / 1000 * (3.0 if place == "all" else 0.9)
        keyed.append((first, region_score(b, *u[0], place) + jitter, u))
    keyed.sort(key=lambda k: (k[0], k[1]), reverse=True)
    chosen = []
    # A lone cell left to place goes where a lone cell stands (the middle column) before
    # a pair is split.
    for split in (False, True):
        for _, _, u in keyed:
            want = count - len(chosen)
            if want <= 0 or any(p in chosen for p in u):
                continue
            if len(u) <= want:
                chosen.extend(u)
            elif split:
                chosen.extend(u[:want])
    if len(chosen) < count:
        raise LevelError(f"room for only {len(chosen)} of {count} pieces")
    return chosen


def fill_chips(b, rng):
    for r, c in b.cells():
        if b.chip[r][c] > 200:
            continue
        options = [k for k in b.kinds
                   if not (b.cell(r, c - 1) and b.cell(r, c - 2) and b.chip[r][c - 1] == k == b.chip[r][c - 2])
                   and not (b.cell(r - 1, c) and b.cell(r - 2, c) and b.chip[r - 1][c] == k == b.chip[r - 2][c])]
        b.chip[r][c] = options[rng.below(len(options))] if options else b.kinds[rng.below(len(b.kinds))]


def make_level(row, shapes):
    ch = row["chapter"]
    rng = Rng(ch["seed"] * 1000 + row["level"])
    mask, creators = board_mask(row["board"], shapes)
    b = Board(mask, creators)
    b.time = row["time"]
    b.background = f"gfx/backgrounds/background-{ch['background']}.jpg"
    if not 3 <= row["kinds"] <= len(KIND_ORDER):
        raise LevelError(f"{row['kinds']} chip kinds")
    b.kinds = KIND_ORDER[:row["kinds"]]
    place = row["place"]
    cells = b.cells()
    creator_set = set(creators)

    for r, c in choose(b, rng, cells, row["double"], place):
        b.kind[r][c] = 3
    for r, c in choose(b, rng, [p for p in cells if b.kind[p[0]][p[1]] == 1], row["single"], place):
        b.kind[r][c] = 2
    layered = {p for p in cells if b.kind[p[0]][p[1]] > 1}

    # Special chips start high, where nothing but cells lies between them and the way out.
    special_cols = set()
    if row["specials"]:
        # One a column, on the column's second cell, with nothing but plain cells below
        # it on the way out and not in the bottom row (it would leave at once).
        spots = []
        for c in range(b.cols):
            column = [r for r in range(b.rows) if b.kind[r][c]]
            if len(column) < 3:
                continue
            r = column[1]
            below, ok = r + 1, b.cell(r + 1, c)
            while b.cell(below, c):
                ok &= (below, c) not in creator_set
                below += 1
            if ok:
                spots.append((r, c))
        picked = choose(b, rng, spots, row["specials"], "all")
        for i, (r, c) in enumerate(sorted(picked, key=lambda p: p[1])):
            b.chip[r][c] = SPECIAL_IDS[i % len(SPECIAL_IDS)]
            special_cols.add(c)

    # Chests and chains hold the layered cells first; never a creator nor a special's way out.
    blockable = [p for p in cells if p not in creator_set and p[1] not in special_cols]
    for r, c in choose(b, rng, blockable, row["chests"], place, prefer=layered):
        b.chest[r][c] = 1
    free = [p for p in blockable if not b.chest[p[0]][p[1]]]
    for r, c in choose(b, rng, free, row["chain2"], place, prefer=layered):
        b.chain[r][c] = 2
    free = [p for p in free if not b.chain[p[0]][p[1]]]
    for r, c in choose(b, rng, free, row["chain1"], place, prefer=layered):
        b.chain[r][c] = 1

    for attempt in range(200):
        fill_chips(b, rng)
        if not runs_at_start(b) and len(moves(b)) >= MIN_MOVES:
            break
    else:
        raise LevelError("no fill without a run of three leaves enough moves")
    check(b)
    return b


# ---------------------------------------------------------------- the level file

def level_text(b):
    def rows(grid):
        return "".join(f"\t\trow{r} = {', '.join(str(v) for v in grid[r])}\n" for r in range(b.rows))

    kinds = " ".join(str(k) for k in b.kinds)
    text = "level {\n\tdata {\n"
    text += f"\t\tsize = {b.rows}, {b.cols}\n"
    text += f"\t\tbackground = \"{b.background}\"\n"
    text += "\t\ttilesAtStart = 0\n"
    text += f"\t\tavailableChips = \"{kinds}\"\n"
    text += f"\t\ttoCollect = \"{' '.join('0' for _ in b.kinds)}\"\n"
    for i in range(4):
        text += f"\t\tres{i} = 0\n"
    text += f"\t\ttime = {b.time}, {b.time}\n"
    text += "\t}\n\ttile {\n" + rows(b.kind) + "\t}\n"
    text += "\tchips {\n" + rows(b.chip) + "\t}\n"
    text += "\tchains {\n\t\tisChain = 1\n" + rows(b.chain) + "\t}\n"
    text += "\tchests {\n\t\tisChests = 1\n" + rows(b.chest) + "\t}\n"
    text += f"\tcreators {{\n\t\ti = {len(b.creators)}\n"
    text += "".join(f"\t\tc{k} = {r}, {c}\n" for k, (r, c) in enumerate(b.creators, 1))
    return text + "\t}\n}\n"


def picture(b):
    """The board as text, for review: . hole, o plain, 1 or 2 layers, X chest, k or K a
    chain of one or two links, S a special chip; a creator is shown in brackets."""
    creators = set(b.creators)
    lines = []
    for r in range(b.rows):
        line = ""
        for c in range(b.cols):
            if not b.kind[r][c]:
                mark = "."
            elif b.chip[r][c] > 200:
                mark = "S"
            elif b.chest[r][c]:
                mark = "X"
            elif b.chain[r][c]:
                mark = "kK"[b.chain[r][c] - 1]
            else:
                mark = "o12"[b.kind[r][c] - 1]
            if b.kind[r][c] > 1 and mark in "XkK":
                mark = mark.lower() if mark != "k" else "k"
            line += f"[{mark}]" if (r, c) in creators else f" {mark} "
        lines.append(line)
    return "\n".join(lines) + "\n"


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--table", default=os.path.join(HERE, "campaign.txt"))
    ap.add_argument("--shapes", default=os.path.join(HERE, "boards.txt"))
    ap.add_argument("--out", default=os.path.join(ROOT, "game", "data", "levels"))
    ap.add_argument("--check", metavar="FOLDER", help="compare FOLDER with what would be written")
    ap.add_argument("--only", type=int, help="make one level and print it")
    ap.add_argument("--show", action="store_true", help="print each board as a picture instead")
    args = ap.parse_args(argv)
    try:
        shapes = read_shapes(args.shapes)
        table = read_table(args.table)
        texts = {}
        for row in table:
            if args.only and row["level"] != args.only:
                continue
            try:
                b = make_level(row, shapes)
                texts[row["level"]] = picture(b) if args.show else level_text(b)
            except LevelError as e:
                raise LevelError(f"level {row['level']}: {e}") from None
    except (LevelError, OSError, KeyError, ValueError) as e:
        print(f"make_levels: {e}", file=sys.stderr)
        return 1
    if args.only or args.show:
        for n, t in texts.items():
            sys.stdout.write((f"level {n}\n" if args.show else "") + t)
        return 0
    if args.check:
        differ = [n for n, t in texts.items()
                  if not os.path.exists(p := os.path.join(args.check, f"level-{n}.txt"))
                  or open(p, encoding="utf-8").read() != t]
        extra = [f for f in os.listdir(args.check)
                 if f.startswith("level-") and f[6:-4].isdigit() and int(f[6:-4]) not in texts]
        for n in differ:
            print(f"make_levels: level-{n}.txt is not what the table makes", file=sys.stderr)
        for f in extra:
            print(f"make_levels: {f} has no row in the table", file=sys.stderr)
        return 1 if differ or extra else 0
    os.makedirs(args.out, exist_ok=True)
    for n, t in texts.items():
        with open(os.path.join(args.out, f"level-{n}.txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write(t)
    print(f"make_levels: {len(texts)} levels written to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
