#!/usr/bin/env python3
"""Makes the single-file page: index.html with, in place of its script, the
unpacking script (unpack.js) and, packed into it, the scripts the site loads
only when they are needed (the GIF writer, the parts), the game's script and its
WebAssembly module.  The packing (pack.js, run by node) takes nearly a fifth less room
than deflate does once the page is gzipped, base64 and all; in the browser the
unpacking script runs the scripts in their order and hands the module to the
game's script (packed_module.js).

    inline_script.py NODE PACK_JS UNPACK_JS PAGE SCRIPT MODULE OUTPUT [EXTRA...]"""

import subprocess
import sys

TAG = '<script src="sapperon.js"></script>'
PACKED = '@SAPPERON_PACKED@'
SIZES = '@SAPPERON_PACKED_SIZES@'


def page_with_scripts(page, unpacker, packed, sizes):
    if page.count(TAG) != 1:
        raise ValueError('the page has no ' + TAG)
    if unpacker.count(PACKED) != 1 or unpacker.count(SIZES) != 1:
        raise ValueError('the unpacking script has no place for what it unpacks')
    if '</script' in unpacker:
        raise ValueError('the unpacking script contains </script and cannot be written into a page')
    script = unpacker.replace(SIZES, ','.join(str(n) for n in sizes)).replace(PACKED, packed)
    return page.replace(TAG, '<script>\n' + script + '\n</script>')


def main():
    arguments = sys.argv[1:]
    if len(arguments) < 7:
        sys.exit(__doc__)
    node, pack, unpack, page_file, script_file, module_file, output = arguments[:7]
    files = arguments[7:] + [script_file, module_file]
    sizes = []
    for name in files:
        with open(name, 'rb') as read:
            sizes.append(len(read.read()))
    packed = subprocess.run([node, pack] + files, stdout=subprocess.PIPE, check=True).stdout.decode('ascii')
    read = lambda name: open(name, encoding='utf-8').read()
    try:
        page = page_with_scripts(read(page_file), read(unpack), packed, sizes)
    except ValueError as error:
        sys.exit('inline_script.py: ' + str(error))
    with open(output, 'w', encoding='utf-8') as out:
        out.write(page)


if __name__ == '__main__':
    main()
