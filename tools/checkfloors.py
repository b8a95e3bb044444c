#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the editor's folders include only the folders below them.

The table (src/cartavo/floors.txt) names, for every folder of the editor, the folders it may
include; a folder may always include itself and the core library. An include that resolves to
an editor folder outside that list is reported as FILE:LINE and the check fails, as does a
folder that the table does not place.

Usage: checkfloors.py [EDITOR_FOLDER [TABLE]]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')
TOP = '(top)'  # files directly in the editor folder, such as main.cpp


def read_table(path):
    """folder -> set of allowed folders ('*' for all)."""
    table = {}
    with open(path, encoding='utf-8') as lines:
        for number, line in enumerate(lines, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            folder, sep, allowed = line.partition(':')
            if not sep:
                sys.exit(f'{path}:{number}: expected "folder: allowed folders"')
            folder = folder.strip()
            if folder in table:
                sys.exit(f'{path}:{number}: {folder} is listed twice')
            table[folder] = set(allowed.split())
    return table


def folder_of(root, path):
    rel = os.path.relpath(path, root)
    parts = rel.split(os.sep)
    return parts[0] if len(parts) > 1 else TOP


def resolve(root, source, include):
    """The editor file an include names, as the compiler finds it, or None (core, system)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(source), include))
    if os.path.isfile(beside):
        return beside
    below = os.path.normpath(os.path.join(root, include))
    if os.path.isfile(below):
        return below
    return None


def check(root, table):
    problems = []
    folders = sorted(entry for entry in os.listdir(root)
                     if os.path.isdir(os.path.join(root, entry)))
    for folder in folders + [TOP]:
        has_sources = any(name.endswith(SOURCE_SUFFIXES)
                          for _, _, names in os.walk(os.path.join(root, folder)
                                                      if folder != TOP else root)
                          for name in names)
        if has_sources and folder not in table:
            problems.append(f'{os.path.join(root, folder)}: folder not placed in the floor table')
    for directory, subdirs, names in os.walk(root):
        subdirs.sort()
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            source = os.path.join(directory, name)
            here = folder_of(root, source)
            allowed = table.get(here, set())
            with open(source, encoding='utf-8', errors='replace') as lines:
                for number, line in enumerate(lines, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(root, source, match.group(1))
                    if target is None or not target.startswith(os.path.join(root, '')):
                        continue
                    there = folder_of(root, target)
                    if there == here or there in allowed or '*' in allowed:
                        continue
                    problems.append(f'{source}:{number}: {here}/ may not include '
                                    f'"{match.group(1)}" ({there}/ is not below it)')
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                           else os.path.join(here, '..', 'src', 'cartavo'))
    table_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, 'floors.txt')
    problems = check(root, read_table(table_path))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f'{len(problems)} include(s) break the editor\'s floors; see '
              f'{os.path.join(root, "README.md")}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
