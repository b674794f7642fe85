#!/usr/bin/env python3
"""Makes the single-file page: index.html with the scripts written into it, the
ones the site loads only when they are needed (the GIF writer) first, then the
game's script with its WebAssembly module inside, packed: deflated in zlib's
format (by zopfli where it is given, which finds shorter matches, else by zlib
at its best level) and then written in base64, in place of the script's
@SAPPERON_PACKED_MODULE@.  base64 of the module itself would be a third larger
than the module once the page is gzipped; packed first, it is about as large as
the module gzipped.  packed_module.js unpacks it in the browser.

    inline_script.py [--zopfli ZOPFLI] PAGE SCRIPT MODULE OUTPUT [EXTRA...]"""

import base64
import subprocess
import sys
import zlib

TAG = '<script src="sapperon.js"></script>'
PLACE = '@SAPPERON_PACKED_MODULE@'


def packed(module_file, zopfli=None):
    with open(module_file, 'rb') as read:
        module = read.read()
    if zopfli:
        deflated = subprocess.run([zopfli, '--zlib', '-c', module_file], stdout=subprocess.PIPE, check=True).stdout
        if zlib.decompress(deflated) != module:
            raise ValueError(zopfli + ' did not pack the module faithfully')
    else:
        packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
        deflated = packer.compress(module) + packer.flush()
    return base64.b64encode(deflated).decode('ascii')


def page_with_scripts(page, scripts, module_file, zopfli=None):
    if page.count(TAG) != 1:
        raise ValueError('the page has no ' + TAG)
    written = ''
    for name, text in scripts:
        if '</script' in text:
            raise ValueError(name + ' contains </script and cannot be written into a page')
        written += '<script>\n' + text + '\n</script>\n'
    if written.count(PLACE) != 1:
        raise ValueError('the game\'s script has no place for its module (' + PLACE + ')')
    return page.replace(TAG, written.replace(PLACE, packed(module_file, zopfli)))


def main():
    arguments = sys.argv[1:]
    zopfli = None
    if arguments[:1] == ['--zopfli']:
        zopfli, arguments = arguments[1], arguments[2:]
    if len(arguments) < 4:
        sys.exit(__doc__)
    page_file, script_file, module_file, output = arguments[:4]
    read = lambda name: open(name, encoding='utf-8').read()
    scripts = [(name, read(name)) for name in arguments[4:] + [script_file]]
    try:
        page = page_with_scripts(read(page_file), scripts, module_file, zopfli)
    except ValueError as error:
        sys.exit('inline_script.py: ' + str(error))
    with open(output, 'w', encoding='utf-8') as out:
        out.write(page)


if __name__ == '__main__':
    main()
