#!/usr/bin/env python3
"""Speed of `brevanta-cli similarity --pairs` against Python's difflib, in one run.

Makes pairs of Korean posts of about 600 characters (normalised): by default the bodies
of 40 local posts written by `brevanta-cli generate` (several regions and styles), cut
to length and paired at random; with --corpus synthetic, made-up texts whose words share
syllables with Zipf-like frequencies and which share some sentences. Writes them as JSON
lines, then times
  - the whole `brevanta-cli similarity --pairs FILE` process (start, parsing, output), and
  - difflib.SequenceMatcher(None, a, b).ratio() on the same pairs already normalised
    (Python's normalising and file reading are left out of its time),
checks that every ratio agrees to 6 decimals and prints both times and their ratio, and the
time of one start of the CLI on a single short pair.
Wall-clock and CPU times are both shown: on a machine busy with other work the CPU times
(user + system) are the steadier figure.

  bench/similarity_vs_difflib.py [--cli build/linux-bench/bin/brevanta-cli]
                                 [--corpus posts|synthetic] [--pairs 1500] [--chars 600]
                                 [--repeat 3] [--py-repeat 1] [--seed 1]
"""

import argparse
import difflib
import json
import os
import random
import re
import resource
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


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


REGIONS = ["경기도 수원시 권선동", "경기도 오산시 궐동", "서울특별시 강남구 역삼동", "부산광역시 해운대구 우동",
           "인천광역시 남동구 구월동"]
STYLES = ["광고형", "정보형", "후기형", "FAQ형", "칼럼형"]


def generated_bodies(cli, env, count):
    bodies = []
    for k in range(count):
        cmd = [cli, "generate", "--local", "--json", "--no-history", "--salt", "bench-%d" % k,
               "--region", REGIONS[k % len(REGIONS)], "--style", STYLES[(k // len(REGIONS)) % len(STYLES)]]
        out = subprocess.run(cmd, check=True, stdout=subprocess.PIPE, env=env).stdout
        bodies.append(json.loads(out)["body"])
    return bodies


def cut(text, chars):
    """The start of text holding `chars` characters of its normalised form."""
    kept = 0
    for k, c in enumerate(text):
        kept += len(normalise(c))
        if kept >= chars:
            return text[:k + 1]
    return text


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--cli", default=os.path.join(here, "..", "build", "linux-bench", "bin", "brevanta-cli"))
    ap.add_argument("--corpus", choices=["posts", "synthetic"], default="posts")
    ap.add_argument("--pairs", type=int, default=1500)
    ap.add_argument("--chars", type=int, default=600)
    ap.add_argument("--repeat", type=int, default=3, help="runs of the CLI; the best time counts")
    ap.add_argument("--py-repeat", type=int, default=1, help="runs of difflib (slow); the best counts")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()

    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, BREVANTA_USER_DATA_DIR=tmp)
        if args.corpus == "posts":
            bodies = [cut(b, args.chars) for b in generated_bodies(args.cli, env, 40)]
            pairs = [tuple(rng.sample(bodies, 2)) for _ in range(args.pairs)]
        else:
            words = vocabulary(rng)
            shared = [sentence(rng, words) for _ in range(40)]
            pairs = [(post(rng, words, shared, args.chars), post(rng, words, shared, args.chars))
                     for _ in range(args.pairs)]
        normalised = [(normalise(a), normalise(b)) for a, b in pairs]

        path = os.path.join(tmp, "pairs.jsonl")
        with open(path, "w", encoding="utf-8") as f:
            for a, b in pairs:
                f.write(json.dumps([a, b], ensure_ascii=False) + "\n")

        cli_times, cli_cpu, out = [], [], b""
        for _ in range(args.repeat):
            c0 = children_cpu()
            t0 = time.perf_counter()
            out = subprocess.run([args.cli, "similarity", "--pairs", path], check=True,
                                 stdout=subprocess.PIPE, env=env).stdout
            cli_times.append(time.perf_counter() - t0)
            cli_cpu.append(children_cpu() - c0)

        # The start alone: one short pair, best of several runs.
        start_times = []
        for _ in range(10):
            t0 = time.perf_counter()
            subprocess.run([args.cli, "similarity", "가나", "가다"], check=True, stdout=subprocess.DEVNULL, env=env)
            start_times.append(time.perf_counter() - t0)

    py_times, py_cpu, expected = [], [], []
    for _ in range(args.py_repeat):
        c0 = time.process_time()
        t0 = time.perf_counter()
        expected = [difflib.SequenceMatcher(None, a, b).ratio() for a, b in normalised]
        py_times.append(time.perf_counter() - t0)
        py_cpu.append(time.process_time() - c0)

    got = out.decode().split()
    want = ["%.6f" % r for r in expected]
    bad = [k for k, (g, w) in enumerate(zip(got, want)) if g != w]
    if len(got) != len(want) or bad:
        print("MISMATCH: %d of %d ratios differ (first at pair %s)" % (len(bad), len(want), bad[:1]))
        return 1

    mean_len = sum(len(a) + len(b) for a, b in normalised) / (2.0 * len(normalised))
    print("%s corpus: %d pairs, normalised length %.0f on average, all ratios equal to 6 decimals"
          % (args.corpus, len(pairs), mean_len))
    for label, times in (("brevanta-cli similarity --pairs, wall", cli_times),
                         ("brevanta-cli similarity --pairs, CPU ", cli_cpu),
                         ("python difflib ratio(), wall        ", py_times),
                         ("python difflib ratio(), CPU         ", py_cpu)):
        print("%s: %.3f s (runs: %s)" % (label, min(times), ", ".join("%.3f" % t for t in times)))
    print("brevanta-cli start (one short pair)  : %.1f ms" % (1000 * min(start_times)))
    print("speed-up, wall: %.1fx" % (min(py_times) / min(cli_times)))
    print("speed-up, CPU:  %.1fx" % (min(py_cpu) / max(min(cli_cpu), 1e-9)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
