#!/usr/bin/env python3
# Lists the Japanese string literals of the sources that the translation file does not hold:
# texts shown to users that never went through Tr/QT_TRANSLATE_NOOP. Comments are skipped and
# adjacent literals joined, as the compiler does. Usage: untranslated.py TS_FILE DIR...
import os, re, sys, xml.etree.ElementTree as ET

JAPANESE = re.compile('[\u3000-\u30ff\u3400-\u9fff\uf900-\ufaff\uff01-\uff9f]')
# Texts that stay Japanese in every language: names of languages, written as themselves.
KEEP = {"日本語"}
# Files whose Japanese is data: the screenshot tool's demonstration profile.
DATA_FILES = {"screenshot.cpp"}
ESCAPES = {'n': '\n', 'r': '\r', 't': '\t', '"': '"', "'": "'", '\\': '\\', '?': '?'}

def literals(code):
    """Yields (line, text) for each run of adjacent string literals outside comments."""
    i, n, line = 0, len(code), 1
    run, run_line = None, 0
    while i < n:
        c = code[i]
        if code.startswith('//', i):
            i = code.find('\n', i)
            i = n if i < 0 else i
            continue
        if code.startswith('/*', i):
            end = code.find('*/', i + 2)
            end = n if end < 0 else end + 2
            line += code.count('\n', i, end)
            i = end
            continue
        if c == '"' or (c == 'R' and code.startswith('R"', i)):
            if c == 'R':
                delim_end = code.index('(', i + 2)
                delim = code[i + 2:delim_end]
                close = code.index(')' + delim + '"', delim_end)
                text, j = code[delim_end + 1:close], close + len(delim) + 2
            else:
                j, text = i + 1, []
                while code[j] != '"':
                    if code[j] == '\\':
                        e = code[j + 1]
                        if e == 'x':
                            m = re.match(r'[0-9a-fA-F]+', code[j + 2:])
                            text.append(chr(int(m.group(0), 16)))
                            j += 2 + len(m.group(0))
                            continue
                        text.append(ESCAPES.get(e, e))
                        j += 2
                    else:
                        text.append(code[j])
                        j += 1
                text, j = ''.join(text), j + 1
            if run is None:
                run, run_line = text, line
            else:
                run += text
            line += code.count('\n', i, j)
            i = j
            continue
        if c == "'":
            j = i + 1
            while code[j] != "'":
                j += 2 if code[j] == '\\' else 1
            i = j + 1
            run = flush(run, run_line)
            continue
        if c == '\n':
            line += 1
        if not c.isspace() and run is not None:
            run = flush(run, run_line)
        i += 1
    flush(run, run_line)

found = []
def flush(run, run_line):
    if run is not None:
        found.append((run_line, run))
    return None

def text_of(element):
    """The element's text with the characters lupdate writes as <byte value="xd"/> put back."""
    text = element.text or ''
    for child in element:
        if child.tag == 'byte':
            text += chr(int(child.get('value').lstrip('x'), 16))
        text += child.tail or ''
    return text

def main():
    sources = {text_of(m.find('source')) for m in ET.parse(sys.argv[1]).getroot().iter('message')}
    missing = 0
    for top in sys.argv[2:]:
        for dirpath, _, names in os.walk(top):
            for name in sorted(names):
                if not name.endswith(('.cpp', '.h')) or name in DATA_FILES:
                    continue
                path = os.path.join(dirpath, name)
                found.clear()
                literals(open(path, encoding='utf-8', errors='surrogateescape').read())
                for line, text in found:
                    if JAPANESE.search(text) and text not in sources and text not in KEEP:
                        print(f'{path}:{line}: not translatable: {text!r}')
                        missing += 1
    return 1 if missing else 0

sys.exit(main())
