#!/usr/bin/env python3
"""Writes the page without what only its reader needs: comments, indentation,
and the spaces of its style sheet that CSS does not read.  The page looks and
behaves as before: every run of white space in the markup keeps one character
(the browser shows any run as one space), and the style sheet keeps every space
that separates two values or words.

    minify_page.py PAGE OUTPUT"""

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


def main():
    with open(sys.argv[1], encoding='utf-8') as page:
        text = page.read()
    with open(sys.argv[2], 'w', encoding='utf-8') as output:
        output.write(minify_page(text))


if __name__ == '__main__':
    main()
