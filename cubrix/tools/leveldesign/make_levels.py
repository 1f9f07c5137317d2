#!/usr/bin/env python3
"""Writes the puzzle levels, solution scripts, chain layouts and help script.

Screen coordinates: column 0 is the left edge of the board, row 0 the top.
Colours: R (1), G (2), B (3); '#' is a blocked cell (9).
"""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
CODE = {"R": 1, "G": 2, "B": 3}
STEP = 600        # usual gap between two placements of a solution, ms
SETTLE = 6000     # gap after a placement that starts a reaction, ms


class Level:
    """A puzzle: its board, goal, queue and solution. The time limit follows from
    `share`: the share of it that the solution needs when its boxes are placed at
    a player's pace (measured by the level checker)."""

    def __init__(self, title, idea, share, need, extra=""):
        self.title = title
        self.idea = idea
        self.share = share
        self.time = 999
        self.need = need
        self.extra = extra
        self.grid = [[0] * 10 for _ in range(10)]  # [row][col]
        self.moves = []  # (col, row, colour, gap after this placement)

    def wall(self, *coords):
        """Blocked cells given as column, row, column, row, ..."""
        for c, r in zip(coords[0::2], coords[1::2]):
            self.grid[r][c] = 9
        return self

    def wall_rect(self, c0, r0, c1, r1):
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.grid[r][c] = 9
        return self

    def open_rect(self, c0, r0, c1, r1):
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.grid[r][c] = 0
        return self

    def pre(self, c, r, colour):
        self.grid[r][c] = CODE[colour]
        return self

    def pre_block(self, c, r, colours):
        """A 2x2 square of single boxes already on the board (TL TR BL BR)."""
        for (dc, dr), colour in zip(((0, 0), (1, 0), (0, 1), (1, 1)), colours):
            self.pre(c + dc, r + dr, colour)
        return self

    def move(self, c, r, colour, gap=STEP):
        self.moves.append((c, r, colour, gap))
        return self

    def block(self, c, r, colours, order=(0, 1, 2, 3), gap=STEP, last_gap=None):
        """The player builds a 2x2 square; colours are TL TR BL BR, placed in `order`."""
        cells = ((c, r), (c + 1, r), (c, r + 1), (c + 1, r + 1))
        for n, i in enumerate(order):
            g = last_gap if (n == 3 and last_gap is not None) else gap
            self.move(cells[i][0], cells[i][1], colours[i], g)
        return self

    def trigger(self, wait=SETTLE):
        """The last placement starts a reaction: wait for it before the next one."""
        c, r, colour, _ = self.moves[-1]
        self.moves[-1] = (c, r, colour, wait)
        return self

    def board_key(self):
        return (tuple(tuple(row) for row in self.grid), tuple(self.need))

    def level_text(self):
        lines = [" ".join(str(v) for v in row) for row in self.grid]
        lines.append(str(self.time))
        lines.append(" ".join(str(n) for n in self.need))
        pieces = [str(CODE[m[2]]) for m in self.moves] + [str(CODE[ch]) for ch in self.extra]
        for i in range(0, len(pieces), 20):
            lines.append(" ".join(pieces[i:i + 20]))
        return "\n".join(lines) + "\n"

    def solution_text(self):
        # An entry is placed as soon as the cursor reaches it and the cursor moves
        # on at its due time; due = running total + delay. Choose delays so that
        # the gaps between placements are the wanted ones.
        out = []
        previous = 0
        for c, r, colour, gap in self.moves:
            delay = max(1, round((gap + previous) / 2))
            previous = delay
            out.append("1 %d %d %d %d" % (c, r, CODE[colour], delay))
        return "\n".join(out) + "\n"


def walled(level, *open_rects):
    """Walls everywhere but the given open rectangles (c0, r0, c1, r1)."""
    level.wall_rect(0, 0, 9, 9)
    for rect in open_rects:
        level.open_rect(*rect)
    return level


def puzzles():
    L = []

    lv = Level("Two to finish", "two boxes finish a mixed square beside its target", 0.22, (1, 0, 0), extra="R")
    lv.pre_block(4, 4, "RRRR").pre(6, 4, "G").pre(7, 5, "B")
    lv.move(7, 4, "B").move(6, 5, "G").trigger()
    L.append(lv)

    lv = Level("Finish the pattern", "use the boxes already there, walls around", 0.25, (0, 1, 0), extra="G")
    lv.wall_rect(2, 2, 7, 3).wall_rect(2, 6, 7, 7).wall(2, 4, 2, 5, 3, 4, 3, 5)
    lv.pre_block(6, 4, "GGGG").pre(4, 4, "R").pre(5, 5, "R")
    lv.move(5, 4, "B").move(4, 5, "B").trigger()
    L.append(lv)

    lv = Level("Make a mix", "two pairs make cyan, cyan strikes red", 0.25, (1, 0, 0), extra="RB")
    lv.pre_block(3, 4, "RRRR")
    lv.block(5, 4, "GBGB").trigger()
    L.append(lv)

    lv = Level("Touch a corner", "a corner is enough to set a box off", 0.25, (0, 0, 1), extra="B")
    lv.pre_block(2, 2, "BBBB")
    lv.wall(4, 1, 4, 2, 4, 3, 5, 3, 1, 4, 2, 4, 3, 4, 3, 5)
    lv.block(4, 4, "RGGR").trigger()
    L.append(lv)

    lv = Level("Majority rules", "three of a colour outvote the fourth", 0.28, (1, 0, 0), extra="GB")
    lv.pre(6, 4, "G").pre(7, 4, "G").pre(7, 5, "B")
    lv.block(4, 4, "RRRG")
    lv.move(6, 5, "B").trigger()
    L.append(lv)

    lv = Level("Odd ones out", "two of a colour beat two different singles", 0.3, (0, 1, 0), extra="RB")
    lv.pre(4, 3, "R").pre(5, 4, "B").pre(6, 3, "R").pre(7, 4, "B")
    lv.move(5, 3, "G").move(4, 4, "G")
    lv.move(7, 3, "B").move(6, 4, "R").trigger()
    L.append(lv)

    lv = Level("Yellow and blue", "build both the target and its striker", 0.3, (0, 0, 1), extra="RG")
    lv.wall(0, 0, 9, 0, 0, 9, 9, 9)
    lv.block(4, 2, "BGBB")
    lv.block(4, 4, "RGGR").trigger()
    L.append(lv)

    lv = Level("Two at once", "one striker between two targets", 0.3, (2, 0, 0), extra="GB")
    lv.pre_block(2, 3, "RRRR").pre_block(6, 5, "RRRR")
    lv.block(4, 4, "GBBG").trigger()
    L.append(lv)

    lv = Level("First chain", "yellow sets off blue, blue sets off red", 0.32, (1, 0, 1), extra="GB")
    lv.pre_block(0, 3, "RRRR")
    lv.block(2, 3, "BBRB")
    lv.block(4, 3, "RGGR").trigger()
    L.append(lv)

    lv = Level("Around the wall", "a chain that turns a corner", 0.32, (0, 1, 1), extra="RGB")
    lv.wall_rect(4, 0, 5, 6)
    lv.pre_block(6, 7, "BBBB").pre_block(4, 8, "GGGG")
    lv.block(2, 6, "RBBR").trigger()
    L.append(lv)

    lv = Level("Merge before you fire", "a single box is destroyed; a large one counts", 0.34, (1, 0, 0), extra="G")
    lv.pre(3, 4, "R")
    lv.move(2, 4, "R").move(2, 5, "R").move(3, 5, "R")
    lv.block(4, 4, "GBBG").trigger()
    L.append(lv)

    lv = Level("Long reach", "six boxes make two squares at once and reach further", 0.34, (1, 0, 0), extra="GB")
    lv.wall_rect(0, 0, 9, 2).wall_rect(0, 8, 9, 9)
    lv.pre_block(6, 4, "RRRR")
    lv.move(3, 3, "G").move(4, 3, "B").move(3, 5, "G").move(4, 5, "B").move(3, 4, "G").move(4, 4, "B")
    lv.trigger()
    L.append(lv)

    lv = Level("Choose the right mix", "three colours in the queue, only one mix will do", 0.36, (0, 1, 0), extra="R")
    lv.pre_block(1, 4, "GGGG").pre_block(7, 4, "RRRR")
    lv.move(3, 4, "R").move(8, 0, "G").move(4, 4, "B").move(1, 9, "G").move(3, 5, "B").move(4, 5, "R").trigger()
    L.append(lv)

    lv = Level("Strays first", "park the boxes you do not need out of the way", 0.36, (0, 0, 1), extra="")
    walled(lv, (0, 4, 9, 5))
    lv.pre_block(0, 4, "BBBB")
    lv.move(9, 4, "B").move(7, 5, "G").move(9, 5, "R")
    lv.block(2, 4, "RGGR").trigger()
    L.append(lv)

    lv = Level("Clear the way", "destroy a box that stands in the way first", 0.38, (0, 1, 0), extra="RB")
    lv.wall_rect(0, 0, 9, 1).wall_rect(0, 7, 9, 9).wall(4, 3, 5, 3, 8, 4, 8, 5, 4, 6, 5, 6, 6, 6, 7, 6)
    lv.pre_block(6, 4, "GGGG").pre(4, 4, "B")
    lv.block(2, 2, "RGGR").trigger()
    lv.move(4, 4, "R").move(5, 4, "B").move(4, 5, "B").move(5, 5, "R").trigger()
    L.append(lv)

    lv = Level("Left and right", "two strikers, two colours", 0.4, (1, 1, 0), extra="RB")
    lv.pre_block(0, 4, "RRRR").pre_block(8, 4, "GGGG")
    lv.block(2, 4, "GGBB").trigger()
    lv.block(6, 4, "RBRB").trigger()
    L.append(lv)

    lv = Level("Corridor", "walls leave one way to lay the squares", 0.4, (1, 0, 1), extra="G")
    lv.wall_rect(0, 0, 9, 2).wall_rect(0, 7, 9, 9).wall(0, 3, 0, 4, 0, 5, 0, 6, 9, 3, 9, 4, 9, 5, 9, 6)
    lv.wall(3, 3, 6, 6)
    lv.pre_block(1, 5, "RRRR")
    lv.block(3, 5, "BBBR")
    lv.block(5, 3, "GRRG").trigger()
    L.append(lv)

    lv = Level("Race the spark", "the striker comes first: finish its target before it fires", 0.42, (0, 0, 1), extra="")
    lv.wall_rect(0, 0, 9, 1).wall_rect(0, 8, 9, 9)
    lv.pre(4, 2, "B").pre(5, 2, "B")
    lv.block(4, 4, "RGGR")
    lv.move(4, 3, "B").move(5, 3, "B").trigger()
    L.append(lv)

    lv = Level("Staircase", "a chain of three down the board", 0.42, (1, 1, 1), extra="RGB")
    lv.pre_block(0, 7, "GGGG").pre_block(2, 5, "RRRR")
    lv.block(4, 3, "BBBB")
    lv.block(6, 1, "RGGR").trigger()
    L.append(lv)

    lv = Level("Both sides", "only the wide reach gets both targets", 0.45, (2, 0, 0), extra="G")
    lv.wall_rect(0, 0, 9, 1).wall_rect(0, 8, 9, 9)
    lv.pre_block(1, 4, "RRRR").pre_block(7, 4, "RRRR")
    lv.move(4, 3, "G").move(5, 3, "B").move(4, 5, "B").move(5, 5, "G").move(5, 4, "B").move(4, 4, "G")
    lv.trigger()
    L.append(lv)

    lv = Level("Hold back the spark", "park one box of the striker and finish it last", 0.62, (0, 0, 1), extra="")
    lv.wall_rect(0, 0, 9, 1).wall_rect(0, 8, 9, 9)
    lv.move(3, 3, "R").move(4, 3, "G").move(3, 4, "G").move(9, 7, "R")
    lv.block(5, 3, "BBBB")
    lv.move(4, 4, "R").trigger()
    L.append(lv)

    lv = Level("Leftovers", "boxes left on the board belong in the squares", 0.48, (0, 1, 1), extra="B")
    lv.wall_rect(0, 0, 9, 0).wall_rect(0, 9, 9, 9)
    lv.pre_block(7, 6, "BBBB")
    lv.pre(3, 3, "R").pre(4, 4, "R")
    lv.move(4, 3, "B").move(3, 4, "B").trigger()
    lv.block(5, 5, "GGGB")
    lv.block(3, 5, "RBRB").trigger()
    L.append(lv)

    lv = Level("Over the wall", "a wide reach across a wall, then on", 0.5, (1, 1, 0), extra="G")
    lv.wall_rect(5, 0, 5, 9)
    lv.pre_block(6, 4, "RRRR")
    lv.block(7, 2, "GGGG")
    lv.move(3, 3, "G").move(4, 3, "B").move(3, 5, "G").move(4, 5, "B").move(3, 4, "B").move(4, 4, "G")
    lv.trigger()
    L.append(lv)

    lv = Level("Crossroads", "four targets around one wide striker", 0.82, (4, 0, 0), extra="")
    lv.pre_block(1, 1, "RRRR").pre_block(7, 1, "RRRR").pre_block(1, 7, "RRRR").pre_block(7, 7, "RRRR")
    lv.move(4, 3, "G").move(5, 3, "B").move(4, 5, "G").move(5, 5, "B").move(4, 4, "G").move(5, 4, "B")
    lv.trigger()
    L.append(lv)

    lv = Level("Fork", "one spark, two branches, a stray box", 0.5, (2, 0, 2), extra="GR")
    lv.pre_block(0, 1, "RRRR").pre_block(8, 1, "RRRR")
    lv.move(4, 9, "G")  # a green nobody needs: out of every reach
    lv.block(2, 2, "BBBB")
    lv.block(6, 2, "BBBB")
    lv.block(4, 3, "RGGR").trigger()
    L.append(lv)

    lv = Level("Full circle", "a chain that comes back to its first colour", 0.52, (1, 1, 2), extra="RG")
    lv.pre_block(0, 8, "BBBB").pre_block(2, 6, "GGGG").pre_block(4, 4, "RRRR")
    lv.block(6, 2, "BBBB")
    lv.block(8, 0, "GRRG").trigger()
    L.append(lv)

    lv = Level("Again!", "after the first reaction, build the pair once more", 0.85, (2, 0, 0), extra="")
    lv.wall_rect(0, 0, 9, 2).wall_rect(0, 7, 9, 9)
    lv.pre_block(1, 4, "RRRR")
    lv.block(3, 4, "GBBG").trigger(10000)
    lv.block(1, 4, "RRRR")
    lv.block(3, 4, "BGGB").trigger()
    L.append(lv)

    lv = Level("Tight squeeze", "walls leave room for exactly the squares needed", 0.55, (1, 1, 1), extra="")
    lv.wall_rect(0, 0, 9, 2).wall_rect(0, 7, 9, 9)
    lv.wall(0, 3, 1, 3, 0, 4, 1, 4, 4, 3, 5, 3, 4, 4, 5, 4, 2, 5, 3, 5, 2, 6, 3, 6, 6, 5, 7, 5, 6, 6, 7, 6)
    lv.pre_block(0, 5, "GGGG")
    lv.block(2, 3, "RRRR")
    lv.move(9, 6, "G")  # one green too many: only the far corner keeps it harmless
    lv.block(4, 5, "BBBB")
    lv.block(6, 3, "RGGR").trigger()
    L.append(lv)

    lv = Level("Long reach passes on", "a target made of six reaches further when it fires", 0.87, (1, 1, 0), extra="")
    lv.wall_rect(6, 0, 6, 9).wall_rect(0, 0, 5, 1).wall_rect(0, 8, 5, 9)
    lv.pre_block(7, 4, "GGGG")
    lv.move(4, 3, "R").move(5, 3, "R").move(4, 5, "R").move(5, 5, "R").move(4, 4, "R").move(5, 4, "R")
    lv.block(2, 4, "GBBG").trigger()
    L.append(lv)

    lv = Level("Three sparks", "three strikers, each for its own colour", 0.58, (1, 1, 1), extra="")
    lv.pre_block(0, 0, "RRRR").pre_block(8, 0, "GGGG").pre_block(4, 8, "BBBB")
    lv.block(2, 0, "GBBG").trigger()
    lv.block(6, 0, "RBBR").trigger()
    lv.block(4, 6, "RGGR").trigger()
    L.append(lv)

    lv = Level("Line of dominoes", "a long chain in a row: fill the gaps between", 0.86, (1, 1, 2), extra="")
    walled(lv, (0, 4, 9, 5), (0, 0, 1, 0), (8, 9, 9, 9))
    lv.pre_block(0, 4, "BBBB").pre_block(4, 4, "RRRR")
    lv.move(0, 0, "R", gap=400).move(9, 9, "G", gap=400)
    lv.block(2, 4, "GGGG", gap=400)
    lv.block(6, 4, "BBBB", gap=400)
    lv.block(8, 4, "RGGR", gap=400).trigger()
    L.append(lv)

    lv = Level("Twice round", "every colour twice, in a zigzag that turns back", 0.62, (2, 2, 2), extra="")
    lv.pre_block(6, 2, "BBBB").pre_block(4, 4, "RRRR").pre_block(2, 6, "GGGG").pre_block(0, 8, "BBBB")
    lv.block(2, 8, "RRRR")
    lv.move(9, 9, "B")  # a blue in between: keep it away from the yellow
    lv.block(4, 8, "GGGG")
    lv.block(8, 0, "RGGR").trigger()
    L.append(lv)

    lv = Level("Exact fit", "twelve boxes for twelve cells, in the one order that works", 0.88, (1, 1, 0), extra="")
    walled(lv, (2, 4, 7, 5))
    lv.block(4, 4, "RRRR")
    lv.move(2, 4, "G").move(3, 4, "G").move(2, 5, "G").move(3, 5, "G")
    lv.move(6, 4, "G").move(7, 5, "G")
    lv.move(7, 4, "B").move(6, 5, "B").trigger()
    L.append(lv)

    lv = Level("In a hurry", "a two-step chain on a short clock", 0.9, (0, 1, 1), extra="")
    lv.pre_block(2, 6, "BBBB")
    lv.block(4, 6, "GGGG", gap=400)
    lv.block(6, 6, "RBRB", gap=400).trigger()
    L.append(lv)

    lv = Level("Two from six", "six boxes make two mixed boxes at once", 0.88, (1, 0, 1), extra="")
    lv.pre_block(4, 0, "BBBB").pre_block(4, 6, "RRRR")
    lv.move(4, 2, "R").move(5, 2, "R").move(4, 4, "B").move(5, 4, "B").move(4, 3, "G").move(5, 3, "G")
    lv.trigger()
    L.append(lv)

    lv = Level("Grand finale", "one spark, two branches that meet again", 0.93, (3, 2, 3), extra="")
    lv.wall(0, 0, 9, 9)
    lv.pre_block(2, 2, "BBBB").pre_block(6, 2, "BBBB")
    lv.pre_block(0, 4, "RRRR").pre_block(8, 4, "RRRR")
    lv.pre_block(2, 6, "GGGG").pre_block(6, 6, "GGGG")
    lv.pre_block(4, 8, "BBBB")
    lv.move(0, 1, "G")
    lv.block(6, 8, "RRRR")
    lv.move(9, 1, "B")
    lv.block(4, 0, "RGGR").trigger()
    L.append(lv)
    return L


def measure_puzzles(levels, checker):
    """Sets each level's time limit from the share of it its solution needs at a
    player's pace, then returns the checker's report of every level."""
    import re
    import subprocess
    import tempfile
    reports = []
    with tempfile.TemporaryDirectory() as tmp:
        for n, lv in enumerate(levels, 1):
            level_file = os.path.join(tmp, "Level%d.box" % n)
            solution_file = os.path.join(tmp, "Solution%d.box" % n)
            for time in (999, None):
                if time is None:
                    lv.time = max(1, -(-human // lv.share) if lv.share else 999)
                    lv.time = int(lv.time)
                else:
                    lv.time = time
                write(level_file, lv.level_text())
                write(solution_file, lv.solution_text())
                out = subprocess.run([checker, level_file, solution_file], capture_output=True, text=True).stdout
                fields = dict(line.split(": ", 1) for line in out.splitlines() if ": " in line)
                if fields.get("solved") != "yes" or "(solved)" not in fields.get("human-seconds", ""):
                    sys.exit("puzzle %d (%s) is not solved:\n%s" % (n, lv.title, out))
                human = float(re.match(r"[0-9.]+", fields["human-seconds"]).group(0))
            reports.append(fields)
    return reports


# Chain-mode layouts. Walls stand in whole 2 by 2 tiles of the board (5 by 5
# tiles), mirrored left to right and top to bottom, so that every free cell lies
# in a free 2 by 2 window and the free cells hang together: a large box can be
# built anywhere there is room, and a reaction can travel the whole board. Each
# level leaves fewer free windows than the one before (and no more disjoint
# squares), and drops a box at a quicker steady beat, whatever the player does.
TILE_GROUPS = {
    "C": [(2, 2)],                              # the centre
    "T": [(2, 0), (2, 4)],                      # top and bottom middle
    "S": [(0, 2), (4, 2)],                      # left and right middle
    "K": [(0, 0), (4, 0), (0, 4), (4, 4)],      # corners
    "E": [(1, 0), (3, 0), (1, 4), (3, 4)],      # beside the corners, top and bottom
    "F": [(0, 1), (4, 1), (0, 3), (4, 3)],      # beside the corners, left and right
    "I": [(1, 1), (3, 1), (1, 3), (3, 3)],      # the inner ring's corners
    "V": [(2, 1), (2, 3)],                      # above and below the centre
    "H": [(1, 2), (3, 2)],                      # left and right of the centre
}
CORNER_CELLS = [(0, 0), (9, 0), (0, 9), (9, 9)]
# (tile groups, single corner cells walled, seconds between dropped boxes)
CHAIN_LEVELS = [
    ("", False, 6),
    ("", True, 6),
    ("C", True, 5),
    ("K", False, 5),
    ("CK", False, 5),
    ("TK", False, 4),
    ("KV", False, 4),
    ("CTK", False, 4),
    ("TKV", False, 3),
    ("TKH", False, 3),
    ("TSKV", False, 3),
    ("TKEH", False, 3),
]


def chain_rows(groups, corners):
    grid = [["."] * 10 for _ in range(10)]
    for g in groups:
        for tx, ty in TILE_GROUPS[g]:
            for dx in (0, 1):
                for dy in (0, 1):
                    grid[2 * ty + dy][2 * tx + dx] = "#"
    if corners:
        for c, r in CORNER_CELLS:
            grid[r][c] = "#"
    return ["".join(row) for row in grid]


def free_windows(rows):
    """The free 2 by 2 windows, as their top left cells."""
    return [(c, r) for r in range(9) for c in range(9)
            if all(rows[r + dr][c + dc] == "." for dr in (0, 1) for dc in (0, 1))]


def disjoint_squares(rows):
    """The most free 2 by 2 squares that fit side by side without overlapping."""
    ok = set(free_windows(rows))
    memo = {}

    def from_row(r, covered):
        if r >= 9:
            return 0
        if (r, covered) not in memo:
            best = 0
            stack = [(0, covered, 0, 0)]
            while stack:
                c, here, below, n = stack.pop()
                if c >= 9:
                    best = max(best, n + from_row(r + 1, below))
                    continue
                stack.append((c + 1, here, below, n))
                if (c, r) in ok and not (here >> c) & 3:
                    stack.append((c + 2, here | (3 << c), below | (3 << c), n + 1))
            memo[(r, covered)] = best
        return memo[(r, covered)]

    return from_row(0, 0)


def chain_text(n, rows, seconds):
    wall = "1" if n == 1 else "9"
    lines = [" ".join(wall if ch == "#" else "0" for ch in row) for row in rows]
    # The time is the beat of the dropped boxes; the goals are not used.
    lines.append(str(seconds))
    lines.append("0 0 0")
    # Chain mode draws its boxes at random; the list is kept for the file format.
    lines.append(" ".join(str(1 + (i % 3)) for i in range(20)))
    return "\n".join(lines) + "\n"


# The help script: pictures explain, placements show. Each picture file is drawn by
# the presentation's picture generator (see data/Help/PICTURES.md).
def help_script():
    out = []
    previous = 0
    def entry(text, gap):
        nonlocal previous
        delay = max(1, round((gap + previous) / 2))
        previous = delay
        out.append(text % delay)
    def pic(name, gap=5000):
        entry("3 Help/" + name + ".bmp %d", gap)
    def put(c, r, colour, gap=700):
        entry("1 %d %d %d %%d" % (c, r, CODE[colour]), gap)

    pic("Welcome", 6000)
    pic("Place", 4000)
    put(1, 1, "R"); put(2, 1, "R"); put(1, 2, "R")
    pic("Square", 3000)
    put(2, 2, "G", 4000)
    pic("Majority", 5000)
    put(3, 3, "G"); put(4, 3, "G"); put(3, 4, "G"); put(4, 4, "G", 3000)
    pic("Mixed", 5000)
    pic("Targets", 6000)
    put(2, 0, "R"); put(5, 2, "R")
    put(3, 0, "G"); put(4, 0, "B"); put(3, 1, "G"); put(4, 1, "B", 4000)
    pic("Fire", 5000)
    pic("Chain", 9000)
    put(6, 5, "G")
    put(7, 6, "R"); put(8, 6, "R"); put(7, 7, "B"); put(8, 7, "B", 3000)
    pic("Reach", 7000)
    pic("Goal", 6000)
    pic("ChainMode", 6000)
    pic("Buttons", 6000)
    pic("End", 4000)
    return "\n".join(out) + "\n"


def write_table(levels, reports):
    """The puzzle table of data/README.md, between its markers."""
    path = os.path.join(ROOT, "README.md")
    with open(path) as f:
        text = f.read()
    head, rest = text.split("<!-- puzzles: written by make_levels.py -->\n", 1)
    _, tail = rest.split("<!-- end of puzzles -->", 1)
    rows = ["| # | title | idea | boxes | time | difficulty |", "|---|---|---|---|---|---|"]
    for n, (lv, report) in enumerate(zip(levels, reports), 1):
        rows.append("| %d | %s | %s | %s | %d s | %s |" % (n, lv.title, lv.idea, report["placements"], lv.time,
                                                         report["difficulty"]))
    write(path, head + "<!-- puzzles: written by make_levels.py -->\n" + "\n".join(rows) + "\n<!-- end of puzzles -->" + tail)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_levels.py PATH/TO/cubrix-levelcheck")
    levels = puzzles()
    keys = [lv.board_key() for lv in levels]
    assert len(set(keys)) == len(keys), "two puzzles share a board and goal"
    reports = measure_puzzles(levels, sys.argv[1])
    # The puzzles come in the order of the difficulty the checker measures.
    order = sorted(range(len(levels)), key=lambda i: float(reports[i]["difficulty"]))
    levels = [levels[i] for i in order]
    reports = [reports[i] for i in order]
    previous = -1.0
    for n, (lv, report) in enumerate(zip(levels, reports), 1):
        d = float(report["difficulty"])
        print("%2d %-22s time %3d  placements %2s  chain %s  branching %s  player %s  %s  difficulty %5.1f" % (
            n, lv.title, lv.time, report["placements"], report["chain-depth"], report["branching"],
            report["human-seconds"].split(" ")[0], report["time-share"], d))
        if d <= previous:
            sys.exit("puzzle %d is not harder than the one before: change a share" % n)
        previous = d
    write_table(levels, reports)
    for n, lv in enumerate(levels, 1):
        write(os.path.join(ROOT, "Levels", "Puzzle", "Level%d.box" % n), lv.level_text())
        write(os.path.join(ROOT, "Levels", "Puzzle", "Solutions", "Level%d.box" % n), lv.solution_text())
    previous = None
    for n, (groups, corners, seconds) in enumerate(CHAIN_LEVELS, 1):
        rows = chain_rows(groups, corners)
        measure = (len(free_windows(rows)), disjoint_squares(rows))
        assert previous is None or (measure[0] < previous[0] and measure[1] <= previous[1]), n
        previous = measure
        write(os.path.join(ROOT, "Levels", "Cont", "Level%d.box" % n), chain_text(n, rows, seconds))
        print("chain level %d: %d free windows, %d disjoint squares, a box every %d s" % ((n,) + measure + (seconds,)))
    write(os.path.join(ROOT, "Help", "Help1.box"), help_script())
    print("%d puzzles, %d chain layouts, help script" % (len(levels), len(CHAIN_LEVELS)))


if __name__ == "__main__":
    main()
