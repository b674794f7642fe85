#!/usr/bin/env python3
"""Writes the page without what only its reader needs: comments, indentation,
and the spaces of its style sheet that CSS does not read.  The page looks and
behaves as before: every run of white space in the markup keeps one character
(the browser shows any run as one space), and the style sheet keeps every space
that separates two values or words.  With --fragment it writes a piece of the
page (a style sheet, then any markup) the same way into a script that adds it to
the page, in place of the script's '@SAPPERON_FRAGMENT_STYLE@' and (where the
piece has markup) '@SAPPERON_FRAGMENT_MARKUP@'.

    minify_page.py PAGE OUTPUT
    minify_page.py --fragment FRAGMENT SCRIPT OUTPUT"""

import json
import re
import sys


def minify_style(css):
    css = re.sub(r'/\*.*?\*/', '', css, flags=re.S)
    css = re.sub(r'\s+', ' ', css)
    # Around braces, semicolons and commas a space is never read; after a colon
    # neither (before one it can be: "a :hover" is not "a:hover").
    css = re.sub(r' ?([{};,]) ?', r'\1', css)
    css = re.sub(r': ', ':', css)
    return css.replace(';}', '}').strip()


def minify_markup(html):
    html = re.sub(r'<!--.*?-->', '', html, flags=re.S)
    return re.sub(r'\n\s+', '\n', html)


def minify_page(page):
    if re.search(r'<(pre|textarea)\b', page):
        sys.exit('minify_page.py: the page has text whose white space shows')
    parts = re.split(r'(<style>.*?</style>|<script>.*?</script>)', page, flags=re.S)
    out = []
    for part in parts:
        if part.startswith('<style>'):
            out.append('<style>' + minify_style(part[len('<style>'):-len('</style>')]) + '</style>')
        elif part.startswith('<script>'):
            out.append(part)
        else:
            out.append(minify_markup(part))
    return ''.join(out)


def script_with_fragment(script, fragment):
    fragment = minify_page(fragment)
    style = re.match(r'\s*<style>(.*?)</style>(.*)$', fragment, flags=re.S)
    if not style:
        sys.exit('minify_page.py: the fragment opens with no style sheet')
    for place, text in (('STYLE', style.group(1)), ('MARKUP', style.group(2).strip())):
        quoted = "'@SAPPERON_FRAGMENT_" + place + "@'"
        if place == 'MARKUP' and not text and quoted not in script:
            continue
        if script.count(quoted) != 1:
            sys.exit('minify_page.py: the script has no ' + quoted)
        script = script.replace(quoted, json.dumps(text, ensure_ascii=False))
    return script


def main():
    read = lambda name: open(name, encoding='utf-8').read()
    if sys.argv[1] == '--fragment':
        text = script_with_fragment(read(sys.argv[3]), read(sys.argv[2]))
        output_name = sys.argv[4]
    else:
        text = minify_page(read(sys.argv[1]))
        output_name = sys.argv[2]
    with open(output_name, 'w', encoding='utf-8') as output:
        output.write(text)


if __name__ == '__main__':
    main()
