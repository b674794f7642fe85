#!/usr/bin/env python3
"""Makes the single-file page: index.html with, in place of its script, the
unpacking script (unpack.js) and, packed into it, the scripts the site loads
only when they are needed (the GIF writer, the parts) and the game's script,
and apart from them the game's WebAssembly module.  The packing (pack.js, run
by node) takes nearly a fifth less room than deflate does once the page is
gzipped, base64 and all; in the browser the unpacking script runs the scripts
in their order and hands the module to the game's script (packed_module.js).

    inline_script.py NODE PACK_JS UNPACK_JS PAGE SCRIPT MODULE OUTPUT [EXTRA...]"""

import subprocess
import sys

TAG = '<script src="sapperon.js"></script>'
SCRIPTS = '@SAPPERON_PACKED_SCRIPTS@'
MODULE = '@SAPPERON_PACKED_MODULE@'
SIZES = '@SAPPERON_PACKED_SIZES@'


def page_with_scripts(page, unpacker, scripts, module, sizes):
    if page.count(TAG) != 1:
        raise ValueError('the page has no ' + TAG)
    if any(unpacker.count(place) != 1 for place in (SCRIPTS, MODULE, SIZES)):
        raise ValueError('the unpacking script has no place for what it unpacks')
    if '</script' in unpacker:
        raise ValueError('the unpacking script contains </script and cannot be written into a page')
    script = unpacker.replace(SIZES, ','.join(str(n) for n in sizes))
    script = script.replace(SCRIPTS, scripts).replace(MODULE, module)
    return page.replace(TAG, '<script>\n' + script + '\n</script>')


def main():
    arguments = sys.argv[1:]
    if len(arguments) < 7:
        sys.exit(__doc__)
    node, pack, unpack, page_file, script_file, module_file, output = arguments[:7]
    scripts = arguments[7:] + [script_file]
    sizes = []
    for name in scripts + [module_file]:
        with open(name, 'rb') as read:
            sizes.append(len(read.read()))
    packed = lambda files: subprocess.run([node, pack] + files, stdout=subprocess.PIPE, check=True).stdout.decode('ascii')
    read = lambda name: open(name, encoding='utf-8').read()
    try:
        page = page_with_scripts(read(page_file), read(unpack), packed(scripts), packed([module_file]), sizes)
    except ValueError as error:
        sys.exit('inline_script.py: ' + str(error))
    with open(output, 'w', encoding='utf-8') as out:
        out.write(page)


if __name__ == '__main__':
    main()
