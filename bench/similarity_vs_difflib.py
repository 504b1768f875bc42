#!/usr/bin/env python3
"""Speed of `brevanta-cli similarity --pairs` against Python's difflib, in one run.

Generates pairs of post-like Korean texts (about 600 characters, sharing some sentences
the way two posts on the same job do, with blanks, punctuation and a little Latin),
writes them as JSON lines, then times
  - the whole `brevanta-cli similarity --pairs FILE` process (start, parsing, output), and
  - difflib.SequenceMatcher(None, a, b).ratio() on the same pairs already normalised
    (Python's normalising and file reading are left out of its time),
checks that every ratio agrees to 6 decimals and prints both times and their ratio.

  bench/similarity_vs_difflib.py [--cli build/linux-bench/bin/brevanta-cli]
                                 [--pairs 1500] [--chars 600] [--repeat 3] [--seed 1]
"""

import argparse
import difflib
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time

LATIN = "R410A R32 LG Samsung AS 24h A/S".split()
ENDINGS = ["했습니다.", "합니다.", "드렸습니다.", "됩니다!", "있었습니다.", "보세요?", "입니다,"]


def vocabulary(rng, words=700, syllables=900):
    """Words of 2 to 4 syllables; syllables drawn with Zipf-like weights, so that a few are
    frequent (and become popular in long texts) as in real Korean."""
    pool = [chr(0xAC00 + rng.randrange(11172)) for _ in range(syllables)]
    weights = [1.0 / (k + 1) for k in range(syllables)]
    return ["".join(rng.choices(pool, weights, k=rng.randint(2, 4))) for _ in range(words)]


def sentence(rng, words):
    n = rng.randint(5, 11)
    parts = [rng.choice(words) if rng.random() > 0.06 else rng.choice(LATIN) for _ in range(n)]
    return " ".join(parts) + " " + rng.choice(ENDINGS)


def post(rng, words, shared, chars):
    """About `chars` characters once normalised (blanks and punctuation come on top)."""
    parts, size = [], 0
    while size < chars:
        s = rng.choice(shared) if rng.random() < 0.35 else sentence(rng, words)
        parts.append(s)
        size += len(normalise(s))
    return " ".join(parts)


def normalise(text):
    return re.sub(r"[^0-9a-z\uac00-\ud7a3]", "", "".join(text.lower().split()))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--cli", default=os.path.join(here, "..", "build", "linux-bench", "bin", "brevanta-cli"))
    ap.add_argument("--pairs", type=int, default=1500)
    ap.add_argument("--chars", type=int, default=600)
    ap.add_argument("--repeat", type=int, default=3, help="runs of each side; the best time counts")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()

    rng = random.Random(args.seed)
    words = vocabulary(rng)
    shared = [sentence(rng, words) for _ in range(40)]
    pairs = [(post(rng, words, shared, args.chars), post(rng, words, shared, args.chars))
             for _ in range(args.pairs)]
    normalised = [(normalise(a), normalise(b)) for a, b in pairs]

    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "pairs.jsonl")
        with open(path, "w", encoding="utf-8") as f:
            for a, b in pairs:
                f.write(json.dumps([a, b], ensure_ascii=False) + "\n")
        env = dict(os.environ, BREVANTA_USER_DATA_DIR=tmp)

        cli_times, out = [], b""
        for _ in range(args.repeat):
            t0 = time.perf_counter()
            out = subprocess.run([args.cli, "similarity", "--pairs", path], check=True,
                                 stdout=subprocess.PIPE, env=env).stdout
            cli_times.append(time.perf_counter() - t0)

    py_times, expected = [], []
    for _ in range(args.repeat):
        t0 = time.perf_counter()
        expected = [difflib.SequenceMatcher(None, a, b).ratio() for a, b in normalised]
        py_times.append(time.perf_counter() - t0)

    got = out.decode().split()
    want = ["%.6f" % r for r in expected]
    bad = [k for k, (g, w) in enumerate(zip(got, want)) if g != w]
    if len(got) != len(want) or bad:
        print("MISMATCH: %d of %d ratios differ (first at pair %s)" % (len(bad), len(want), bad[:1]))
        return 1

    cli, py = min(cli_times), min(py_times)
    mean_len = sum(len(a) + len(b) for a, b in normalised) / (2.0 * len(normalised))
    print("pairs: %d, normalised length %.0f on average, all ratios equal to 6 decimals"
          % (len(pairs), mean_len))
    print("brevanta-cli similarity --pairs: %.3f s (runs: %s)" % (cli, ", ".join("%.3f" % t for t in cli_times)))
    print("python difflib ratio():         %.3f s (runs: %s)" % (py, ", ".join("%.3f" % t for t in py_times)))
    print("speed-up: %.1fx" % (py / cli))
    return 0


if __name__ == "__main__":
    sys.exit(main())
