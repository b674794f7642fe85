#!/usr/bin/env python3
"""What a visitor downloads of the browser game: the gzip size (level 9) of
index.html + sapperon.js + sapperon.wasm and of the single-file sapperon.html,
and, with --functions N, the N largest functions of the WebAssembly module by
their code size (from the build's copy with names, waits/sapperon_web_site/sapperon.wasm, whose
code is the game's before Asyncify makes the waiting functions able to suspend).

    tools/bench/web_size.py [build/web/platform/web] [--functions N]

Build first: cmake --preset web && cmake --build --preset web."""

import argparse
import gzip
import pathlib
import sys

GOALS = {'three': 50 * 1024, 'single': 70 * 1024}


def gzip_size(path):
    return len(gzip.compress(path.read_bytes(), compresslevel=9))


def leb128(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


def function_sizes(path):
    """(code bytes, name) of every function in a module with a name section."""
    data = path.read_bytes()
    at = 8
    imported = 0
    bodies = []
    names = {}
    while at < len(data):
        section = data[at]
        size, at = leb128(data, at + 1)
        end = at + size
        if section == 2:  # imports: functions count before the module's own
            count, p = leb128(data, at)
            for _ in range(count):
                for _ in range(2):
                    length, p = leb128(data, p)
                    p += length
                kind = data[p]
                p += 1
                if kind == 0:
                    _, p = leb128(data, p)
                    imported += 1
                elif kind in (1, 2):
                    p += 1 if kind == 1 else 0
                    flags, p = leb128(data, p)
                    _, p = leb128(data, p)
                    if flags & 1:
                        _, p = leb128(data, p)
                else:
                    p += 2
        elif section == 10:
            count, p = leb128(data, at)
            for _ in range(count):
                length, p = leb128(data, p)
                bodies.append(length)
                p += length
        elif section == 0:
            length, p = leb128(data, at)
            if data[p:p + length] == b'name':
                p += length
                while p < end:
                    kind = data[p]
                    length, p = leb128(data, p + 1)
                    if kind == 1:
                        count, q = leb128(data, p)
                        for _ in range(count):
                            index, q = leb128(data, q)
                            length_of_name, q = leb128(data, q)
                            names[index] = data[q:q + length_of_name].decode('utf-8', 'replace')
                            q += length_of_name
                    p += length
        at = end
    return sorted(((size, names.get(imported + k, f'function {imported + k}')) for k, size in enumerate(bodies)),
                  reverse=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('build', nargs='?', default='build/web/platform/web', type=pathlib.Path)
    parser.add_argument('--functions', type=int, default=0, metavar='N')
    args = parser.parse_args()
    site = args.build / 'site'
    kb = lambda n: f'{n / 1024:.1f} KB'
    parts = {name: gzip_size(site / name) for name in ('index.html', 'sapperon.js', 'sapperon.wasm')}
    three = sum(parts.values())
    single = gzip_size(site / 'sapperon.html')
    print('gzip -9 of index.html + sapperon.js + sapperon.wasm: '
          f'{kb(three)} ({" + ".join(str(n) for n in parts.values())} bytes); goal {kb(GOALS["three"])}')
    print(f'gzip -9 of sapperon.html: {kb(single)} ({single} bytes); goal {kb(GOALS["single"])}')
    if args.functions:
        sizes = function_sizes(args.build / 'waits' / 'sapperon_web_site' / 'sapperon.wasm')
        print(f'code: {sum(s for s, _ in sizes)} bytes in {len(sizes)} functions; the largest:')
        for size, name in sizes[:args.functions]:
            print(f'{size:7} {name[:140]}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
