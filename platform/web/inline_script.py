#!/usr/bin/env python3
"""Makes the single-file page: index.html with the scripts written into it, the
ones the site loads only when they are needed (the GIF writer) first, then the
game's script with its WebAssembly module inside, packed: deflated (zlib's
format, at its best level) and then written in base64, in place of the script's
@SAPPERON_PACKED_MODULE@.  base64 of the module itself would be a third larger
than the module once the page is gzipped; packed first, it is about as large as
the module gzipped.  packed_module.js unpacks it in the browser.

    inline_script.py PAGE SCRIPT MODULE OUTPUT [EXTRA...]"""

import base64
import sys
import zlib

TAG = '<script src="sapperon.js"></script>'
PLACE = '@SAPPERON_PACKED_MODULE@'


def packed(module):
    packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
    return base64.b64encode(packer.compress(module) + packer.flush()).decode('ascii')


def page_with_scripts(page, scripts, module):
    if page.count(TAG) != 1:
        raise ValueError('the page has no ' + TAG)
    written = ''
    for name, text in scripts:
        if '</script' in text:
            raise ValueError(name + ' contains </script and cannot be written into a page')
        written += '<script>\n' + text + '\n</script>\n'
    if written.count(PLACE) != 1:
        raise ValueError('the game\'s script has no place for its module (' + PLACE + ')')
    return page.replace(TAG, written.replace(PLACE, packed(module)))


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    page_file, script_file, module_file, output = sys.argv[1:5]
    read = lambda name: open(name, encoding='utf-8').read()
    scripts = [(name, read(name)) for name in sys.argv[5:] + [script_file]]
    with open(module_file, 'rb') as module:
        try:
            page = page_with_scripts(read(page_file), scripts, module.read())
        except ValueError as error:
            sys.exit('inline_script.py: ' + str(error))
    with open(output, 'w', encoding='utf-8') as out:
        out.write(page)


if __name__ == '__main__':
    main()
