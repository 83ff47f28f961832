#!/usr/bin/env python3
"""Checks every page of a generated documentation site.

usage: check_pages.py SITE_FOLDER [EXTENSION]

Per page: every line under 4,094 bytes; html with lang; one stylesheet, relative, and nothing else
fetched; no script; the skip link is the body's first element and points at main; header, nav, main
and footer present once; one h1; every id unique except the identifier ids ID="I<n>" of source
listings; every internal link names an existing page and an id or anchor on it. Prints one line per
fault and exits with 1 when there is any.
"""
import html.parser
import os
import re
import sys
import urllib.parse

MAX_LINE = 4094
IDENT_ID = re.compile(r'^I\d+$')


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids = {}            # id -> count, without the identifier ids
        self.targets = set()     # ids and <a name> anchors
        self.links = []          # (href, line)
        self.counts = {}
        self.first_body_child = None
        self.in_body = False
        self.lang = None
        self.stylesheets = []
        self.fetched = []        # src attributes and other fetching links
        self.main_id = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        self.counts[tag] = self.counts.get(tag, 0) + 1
        line = self.getpos()[0]
        if tag == 'html':
            self.lang = a.get('lang')
        if self.in_body and self.first_body_child is None:
            self.first_body_child = (tag, a)
        if tag == 'body':
            self.in_body = True
        if 'id' in a:
            value = a['id']
            self.targets.add(value)
            raw = self.get_starttag_text() or ''
            if not (IDENT_ID.match(value) and ' ID="' in raw):
                self.ids[value] = self.ids.get(value, 0) + 1
        if tag == 'a' and 'name' in a:
            self.targets.add(a['name'])
        if tag == 'a' and 'href' in a:
            self.links.append((a['href'], line))
        if tag == 'link':
            if a.get('rel') == 'stylesheet':
                self.stylesheets.append(a.get('href', ''))
            else:
                self.fetched.append((a.get('href', ''), line))
        if tag in ('img', 'iframe', 'audio', 'video', 'source', 'embed', 'object'):
            self.fetched.append((a.get('src', a.get('data', '')), line))
        if tag == 'main':
            self.main_id = a.get('id')


def external(url):
    return urllib.parse.urlsplit(url).scheme != '' or url.startswith('//')


def check_site(folder, ext):
    faults = []
    names = sorted(n for n in os.listdir(folder) if n.endswith('.' + ext))
    if not names:
        return ['%s: no pages ending in .%s' % (folder, ext)], 0
    pages = {}
    for name in names:
        path = os.path.join(folder, name)
        with open(path, 'rb') as f:
            data = f.read()
        for number, line in enumerate(data.split(b'\n'), 1):
            if len(line.rstrip(b'\r')) >= MAX_LINE:
                faults.append('%s:%d: line of %d bytes' % (name, number, len(line)))
        page = Page()
        page.feed(data.decode('utf-8'))
        page.close()
        pages[name] = page
        where = name + ': '
        if not page.lang:
            faults.append(where + 'html has no lang')
        if page.stylesheets != ['site.css']:
            faults.append(where + 'stylesheets %s instead of site.css alone' % page.stylesheets)
        for url, line in page.fetched:
            faults.append('%s:%d: fetches %s' % (name, line, url))
        if page.counts.get('script'):
            faults.append(where + 'has a script')
        first = page.first_body_child
        if not first or first[0] != 'a' or first[1].get('href') != '#main':
            faults.append(where + 'the first element of body is not the skip link to #main')
        if page.main_id != 'main':
            faults.append(where + 'main has not the id "main"')
        for landmark in ('header', 'main', 'footer'):
            if page.counts.get(landmark) != 1:
                faults.append(where + '%d %s elements' % (page.counts.get(landmark, 0), landmark))
        if not page.counts.get('nav'):
            faults.append(where + 'no nav')
        if page.counts.get('h1') != 1:
            faults.append(where + '%d h1 elements' % page.counts.get('h1', 0))
        for value, count in page.ids.items():
            if count > 1:
                faults.append(where + 'id "%s" %d times' % (value, count))
    for name, page in pages.items():
        for href, line in page.links:
            if external(href):
                continue
            if href.startswith('/'):
                faults.append('%s:%d: absolute link %s' % (name, line, href))
                continue
            target, _, fragment = href.partition('#')
            target = urllib.parse.unquote(target) or name
            if target not in pages:
                if not os.path.exists(os.path.join(folder, target)):
                    faults.append('%s:%d: link to a missing file %s' % (name, line, href))
                continue
            if fragment and urllib.parse.unquote(fragment) not in pages[target].targets:
                faults.append('%s:%d: link to a missing anchor %s' % (name, line, href))
    return faults, len(names)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    faults, count = check_site(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else 'htm')
    for fault in faults[:200]:
        print(fault)
    if len(faults) > 200:
        print('... and %d more' % (len(faults) - 200))
    print('%d pages checked, %d faults' % (count, len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
