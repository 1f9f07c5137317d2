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
    def __init__(self, title, time, need, extra=""):
        self.title = title
        self.time = time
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

    def trigger(self):
        """The last placement starts a reaction: wait for it before the next one."""
        c, r, colour, _ = self.moves[-1]
        self.moves[-1] = (c, r, colour, SETTLE)
        return self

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


def puzzles():
    L = []

    # 1. One box finishes a cyan square, which fires the red one beside it.
    lv = Level("One more box", 60, (1, 0, 0), extra="RG")
    lv.pre_block(4, 4, "RRRR").pre(6, 4, "G").pre(7, 4, "G").pre(7, 5, "B")
    lv.move(6, 5, "B")
    L.append(lv)

    # 2. Two greens and two blues make cyan; cyan sets off red.
    lv = Level("Make a mix", 90, (1, 0, 0), extra="RB")
    lv.pre_block(3, 4, "RRRR")
    lv.block(5, 4, "GBGB").trigger()
    L.append(lv)

    # 3. Complete the pattern already there: magenta sets off green.
    lv = Level("Finish the pattern", 60, (0, 1, 0), extra="G")
    lv.wall_rect(2, 2, 7, 3).wall_rect(2, 6, 7, 7).wall(2, 4, 2, 5, 3, 4, 3, 5)
    lv.pre_block(6, 4, "GGGG").pre(4, 4, "R").pre(5, 5, "R")
    lv.move(5, 4, "B").move(4, 5, "B")
    L.append(lv)

    # 4. The majority colour wins: three reds and a green make red.
    lv = Level("Majority rules", 90, (1, 0, 0), extra="GB")
    lv.pre(6, 4, "G").pre(7, 4, "G").pre(7, 5, "B")
    lv.block(4, 4, "RRRG")
    lv.move(6, 5, "B")
    L.append(lv)

    # 5. Yellow strikes blue. Build both.
    lv = Level("Yellow and blue", 100, (0, 0, 1), extra="RG")
    lv.wall(0, 0, 9, 0, 0, 9, 9, 9)
    lv.block(2, 3, "BBGB")
    lv.block(4, 3, "RGRG").trigger()
    L.append(lv)

    # 6. A chain: yellow sets off blue, blue sets off red.
    lv = Level("First chain", 120, (1, 0, 1), extra="GB")
    lv.pre_block(0, 3, "RRRR")
    lv.block(2, 3, "BBRB")
    lv.block(4, 3, "RGGR").trigger()
    L.append(lv)

    # 7. A staircase of three: yellow, blue, red, green.
    lv = Level("Staircase", 120, (1, 1, 1), extra="RGB")
    lv.pre_block(0, 7, "GGGG").pre_block(2, 5, "RRRR")
    lv.block(4, 3, "BBBB")
    lv.block(6, 1, "RGGR").trigger()
    L.append(lv)

    # 8. One cyan between two reds sets off both.
    lv = Level("Two at once", 100, (2, 0, 0), extra="GB")
    lv.pre_block(2, 3, "RRRR").pre_block(6, 5, "RRRR")
    lv.block(4, 4, "GBBG").trigger()
    L.append(lv)

    # 9. A blue box in the way: clear it with yellow, then build magenta.
    lv = Level("Clear the way", 120, (0, 1, 0), extra="RB")
    lv.wall_rect(0, 0, 9, 1).wall_rect(0, 7, 9, 9).wall(4, 3, 5, 3, 8, 4, 8, 5, 4, 6, 5, 6, 6, 6, 7, 6)
    lv.pre_block(6, 4, "GGGG").pre(4, 4, "B")
    lv.block(2, 2, "RGGR").trigger()
    lv.move(4, 4, "R").move(5, 4, "B").move(4, 5, "B").move(5, 5, "R")
    L.append(lv)

    # 10. Magenta sets off green, green sets off blue, around a wall.
    lv = Level("Around the wall", 120, (0, 1, 1), extra="RGB")
    lv.wall_rect(4, 0, 5, 6)
    lv.pre_block(6, 7, "BBBB").pre_block(4, 8, "GGGG")
    lv.block(2, 6, "RBBR").trigger()
    L.append(lv)

    # 11. Six boxes in a 2 by 3 block make two squares at once; the second reaches two cells further.
    lv = Level("Long reach", 120, (1, 0, 0), extra="GB")
    lv.wall_rect(0, 0, 9, 2).wall_rect(0, 8, 9, 9)
    lv.pre_block(6, 4, "RRRR")
    lv.move(3, 3, "G").move(4, 3, "B").move(3, 5, "G").move(4, 5, "B").move(3, 4, "G").move(4, 4, "B")
    lv.trigger()
    L.append(lv)

    # 12. Two mixes, two targets.
    lv = Level("Left and right", 120, (1, 1, 0), extra="RB")
    lv.pre_block(0, 4, "RRRR").pre_block(8, 4, "GGGG")
    lv.block(2, 4, "GGBB").trigger()
    lv.block(6, 4, "RBRB").trigger()
    L.append(lv)

    # 13. Only one way round: walls force the squares into place.
    lv = Level("Corridor", 110, (1, 0, 1), extra="G")
    lv.wall_rect(0, 0, 9, 2).wall_rect(0, 7, 9, 9).wall(0, 3, 0, 4, 0, 5, 0, 6, 9, 3, 9, 4, 9, 5, 9, 6)
    lv.wall(3, 3, 6, 6)
    lv.pre_block(1, 5, "RRRR")
    lv.block(3, 5, "BBBR")
    lv.block(5, 3, "GRRG").trigger()
    L.append(lv)

    # 14. The full circle: yellow, blue, red, green, blue.
    lv = Level("Full circle", 150, (1, 1, 2), extra="RG")
    lv.pre_block(0, 8, "BBBB").pre_block(2, 6, "GGGG").pre_block(4, 4, "RRRR")
    lv.block(6, 2, "BBBB")
    lv.block(8, 0, "GRRG").trigger()
    L.append(lv)

    # 15. In a hurry: a short clock.
    lv = Level("In a hurry", 30, (1, 0, 1), extra="")
    lv.pre_block(0, 3, "RRRR")
    lv.block(2, 3, "BBBB", gap=400)
    lv.block(4, 3, "RGRG", gap=400).trigger()
    L.append(lv)

    # 16. Reds on both sides, too far apart for one ordinary square.
    lv = Level("Both sides", 120, (2, 0, 0), extra="G")
    lv.wall_rect(0, 0, 9, 1).wall_rect(0, 8, 9, 9)
    lv.pre_block(1, 4, "RRRR").pre_block(7, 4, "RRRR")
    lv.move(4, 3, "G").move(5, 3, "B").move(4, 5, "B").move(5, 5, "G").move(5, 4, "B").move(4, 4, "G")
    lv.trigger()
    L.append(lv)

    # 17. Two chains from one spark.
    lv = Level("Fork", 150, (2, 0, 2), extra="GR")
    lv.pre_block(0, 1, "RRRR").pre_block(8, 1, "RRRR")
    lv.move(4, 9, "G")  # a green nobody needs: out of every reach
    lv.block(2, 2, "BBBB")
    lv.block(6, 2, "BBBB")
    lv.block(4, 3, "RGGR").trigger()
    L.append(lv)

    # 18. A narrow pocket and a leftover red.
    lv = Level("Leftovers", 120, (0, 1, 1), extra="B")
    lv.wall_rect(0, 0, 9, 0).wall_rect(0, 9, 9, 9)
    lv.pre_block(7, 6, "BBBB")
    lv.pre(3, 3, "R").pre(4, 4, "R")
    lv.move(4, 3, "B").move(3, 4, "B").trigger()
    lv.block(5, 5, "GGGB")
    lv.block(3, 5, "RBRB").trigger()
    L.append(lv)

    # 19. Every colour twice: a zigzag that turns back along the bottom.
    lv = Level("Twice round", 180, (2, 2, 2), extra="")
    lv.pre_block(6, 2, "BBBB").pre_block(4, 4, "RRRR").pre_block(2, 6, "GGGG").pre_block(0, 8, "BBBB")
    lv.block(2, 8, "RRRR")
    lv.move(9, 9, "B")  # a blue in between: keep it away from the yellow
    lv.block(4, 8, "GGGG")
    lv.block(8, 0, "RGGR").trigger()
    L.append(lv)

    # 20. Long reach across a wall, then on to green.
    lv = Level("Over the wall", 120, (1, 1, 0), extra="G")
    lv.wall_rect(5, 0, 5, 9)
    lv.pre_block(6, 4, "RRRR")
    lv.block(7, 2, "GGGG")
    lv.move(3, 3, "G").move(4, 3, "B").move(3, 5, "G").move(4, 5, "B").move(3, 4, "B").move(4, 4, "G")
    lv.trigger()
    L.append(lv)

    # 21. Four reds around one cyan made of six.
    lv = Level("Crossroads", 150, (4, 0, 0), extra="")
    lv.pre_block(1, 1, "RRRR").pre_block(7, 1, "RRRR").pre_block(1, 7, "RRRR").pre_block(7, 7, "RRRR")
    lv.move(4, 3, "G").move(5, 3, "B").move(4, 5, "G").move(5, 5, "B").move(4, 4, "G").move(5, 4, "B")
    lv.trigger()
    L.append(lv)

    # 22. A tight board: walls leave room for exactly the squares needed.
    lv = Level("Tight squeeze", 60, (1, 1, 1), extra="")
    lv.wall_rect(0, 0, 9, 2).wall_rect(0, 7, 9, 9)
    lv.wall(0, 3, 1, 3, 0, 4, 1, 4, 4, 3, 5, 3, 4, 4, 5, 4, 2, 5, 3, 5, 2, 6, 3, 6, 6, 5, 7, 5, 6, 6, 7, 6)
    lv.pre_block(0, 5, "GGGG")
    lv.block(2, 3, "RRRR")
    lv.move(9, 6, "G")  # one green too many: only the far corner keeps it harmless
    lv.block(4, 5, "BBBB")
    lv.block(6, 3, "RGGR").trigger()
    L.append(lv)

    # 23. Deep chain against the clock.
    lv = Level("Domino", 75, (2, 1, 1), extra="")
    lv.pre_block(6, 2, "RRRR").pre_block(4, 4, "GGGG").pre_block(2, 6, "BBBB").pre_block(0, 8, "RRRR")
    lv.move(9, 9, "R", gap=400).move(0, 0, "B", gap=400)  # two strays first
    lv.block(8, 0, "GGBB", gap=400).trigger()
    L.append(lv)

    # 24. Everything at once: one spark, two branches that meet again.
    lv = Level("Grand finale", 150, (3, 2, 3), extra="")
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


# Chain-mode layouts: '#' blocked. Level 1 is read when a game starts, where a
# cell's state is nine times its value, so it marks walls with 1; the later levels
# use 9. A wall that appears under a box makes the box dissolve; a wall that
# disappears frees its cell.
CHAIN_LAYOUTS = [
    [".........."] * 10,
    ["#........#", "..........", "..........", "..........", "..........",
     "..........", "..........", "..........", "..........", "#........#"],
    ["#........#", "..........", "..........", "..........", "....##....",
     "....##....", "..........", "..........", "..........", "#........#"],
    ["##......##", "#........#", "..........", "..........", "....##....",
     "....##....", "..........", "..........", "#........#", "##......##"],
    ["##......##", "#........#", "..#....#..", "..........", "....##....",
     "....##....", "..........", "..#....#..", "#........#", "##......##"],
    ["###....###", "#........#", "#........#", "...#..#...", "..........",
     "..........", "...#..#...", "#........#", "#........#", "###....###"],
    ["###....###", "#...##...#", "#........#", "..#....#..", ".#......#.",
     ".#......#.", "..#....#..", "#........#", "#...##...#", "###....###"],
    ["####..####", "#........#", "#..#..#..#", "#........#", "....##....",
     "....##....", "#........#", "#..#..#..#", "#........#", "####..####"],
    ["###.##.###", "#........#", "#.#....#.#", "..#.##.#..", "....##....",
     "....##....", "..#.##.#..", "#.#....#.#", "#........#", "###.##.###"],
    ["####..####", "#..#..#..#", "#........#", "##.#..#.##", "....##....",
     "....##....", "##.#..#.##", "#........#", "#..#..#..#", "####..####"],
    ["##.####.##", "#...##...#", ".#..##..#.", "#..#..#..#", "#...##...#",
     "#...##...#", "#..#..#..#", ".#..##..#.", "#...##...#", "##.####.##"],
    ["###.##.###", "#.#....#.#", "##..##..##", "#..#..#..#", "..#.##.#..",
     "..#.##.#..", "#..#..#..#", "##..##..##", "#.#....#.#", "###.##.###"],
]


def chain_text(n, rows):
    wall = "1" if n == 1 else "9"
    lines = [" ".join(wall if ch == "#" else "0" for ch in row) for row in rows]
    lines.append("0")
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


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    levels = puzzles()
    for n, lv in enumerate(levels, 1):
        write(os.path.join(ROOT, "Levels", "Puzzle", "Level%d.box" % n), lv.level_text())
        write(os.path.join(ROOT, "Levels", "Puzzle", "Solutions", "Level%d.box" % n), lv.solution_text())
    for n, rows in enumerate(CHAIN_LAYOUTS, 1):
        assert len(rows) == 10 and all(len(r) == 10 for r in rows), n
        write(os.path.join(ROOT, "Levels", "Cont", "Level%d.box" % n), chain_text(n, rows))
    write(os.path.join(ROOT, "Help", "Help1.box"), help_script())
    print("%d puzzles, %d chain layouts, help script" % (len(levels), len(CHAIN_LAYOUTS)))


if __name__ == "__main__":
    main()
